// The chase view's shake on the manual clock: a jolt moves the view and dies away in its time, back
// to exactly where an unshaken view is; a shake scale of 0 (the comfort setting) keeps it still.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/vehicle/FollowCamera.h"

namespace {

using engine::vehicle::FollowCamera;

class FollowCameraShake : public ::testing::Test {
protected:
    engine::World world;
    engine::GameObject* target = world.CreateObject("Target");
    FollowCamera* shaken = MakeCamera("Shaken");
    FollowCamera* still = MakeCamera("Still");

    FollowCamera* MakeCamera(const char* name) {
        auto* cam = world.CreateObject(name)->AddComponent<FollowCamera>();
        cam->SetTarget(target);
        return cam;
    }
    float Apart() const { return glm::length(shaken->transform().Position() - still->transform().Position()); }
    // The largest distance between the two views over `seconds`.
    float MaxApart(double seconds) {
        float most = 0;
        const double end = world.time.Now() + seconds - 1e-9;
        while (world.time.Now() < end) {
            world.Step(0.01);
            most = std::max(most, Apart());
        }
        return most;
    }
};

TEST_F(FollowCameraShake, AJoltMovesTheViewAndDiesAwayInItsTime) {
    world.Step(0.01);
    shaken->Shake(0.3f, 0.5f);
    EXPECT_FLOAT_EQ(shaken->ShakeAmplitude(), 0.3f);
    const float early = MaxApart(0.1);
    EXPECT_GT(early, 0.05f);
    EXPECT_LE(early, 0.3f * std::sqrt(2.0f) + 1e-4f);
    const float late = MaxApart(0.3);
    EXPECT_LT(late, early);
    MaxApart(0.11);
    EXPECT_FLOAT_EQ(shaken->ShakeAmplitude(), 0);
    EXPECT_NEAR(Apart(), 0, 1e-5f);
}

TEST_F(FollowCameraShake, ScaleZeroKeepsTheViewStill) {
    world.Step(0.01);
    shaken->shakeScale = 0;
    shaken->Shake(0.3f, 0.5f);
    EXPECT_FLOAT_EQ(shaken->ShakeAmplitude(), 0);
    EXPECT_NEAR(MaxApart(0.6), 0, 1e-5f);
}

TEST_F(FollowCameraShake, AWeakJoltDoesNotCutAStrongShakeShortAndPauseHoldsIt) {
    world.Step(0.01);
    shaken->shakeScale = 0.5f;
    shaken->Shake(0.4f, 1);
    EXPECT_FLOAT_EQ(shaken->ShakeAmplitude(), 0.2f);
    shaken->Shake(0.1f, 0.2f);
    EXPECT_FLOAT_EQ(shaken->ShakeAmplitude(), 0.2f);
    world.SetTimeScale(0);
    for (int i = 0; i < 50; ++i) world.Step(0.01);
    EXPECT_FLOAT_EQ(shaken->ShakeAmplitude(), 0.2f);
}

}  // namespace
