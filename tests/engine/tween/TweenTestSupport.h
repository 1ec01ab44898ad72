/*
 * Gives tween tests a world to animate in, and tolerant checks for the positions and rotations
 * that come out.
 */
#pragma once
// A world with a tween system on the manual clock (60 frames a second).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "support/WorldFixture.h"

namespace tween_test {

class TweenFixture : public testing_support::WorldFixture {
protected:
    // The base fixture's world is constructed before this member, so the system can already be
    // added to it in the initialiser.
    engine::tween::TweenSystem& tweens = world.AddSystem<engine::tween::TweenSystem>();

    engine::GameObject& Make(const char* name, engine::Vec3 position = engine::Vec3(0),
                             engine::GameObject* parent = nullptr) {
        engine::GameObject* o = world.CreateObject(name, parent);
        o->transform.SetPosition(position);
        return *o;
    }
};

inline void ExpectVec(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares rotations rather than Euler triples, which may read 359.999 for 0.
inline void ExpectRotation(const engine::Quat& actual, const engine::Vec3& expectedEuler) {
    // A quaternion and its negation are the same rotation, hence the absolute value. For unit
    // quaternions the dot is the cosine of half the angle between them, so the bound lets through
    // about 0.16 degrees.
    const float dot = std::abs(glm::dot(actual, engine::math::FromEuler(expectedEuler)));
    EXPECT_GT(dot, 1 - 1e-6f) << "euler " << engine::math::ToEuler(actual).x << ", " << engine::math::ToEuler(actual).y
                              << ", " << engine::math::ToEuler(actual).z;
}

}  // namespace tween_test
