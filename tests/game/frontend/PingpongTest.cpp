// The pulse on the manual clock: still until `startAfter` game seconds after the first frame, then
// swinging to (x, y) and back without end on real time, through a paused game too.
#include "game/frontend/Pingpong.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "support/WorldFixture.h"

namespace {

using game::Pingpong;

constexpr double kDt = 0.01;

class PingpongTest : public testing_support::WorldFixture {
protected:
    engine::GameObject* element = nullptr;
    Pingpong* pulse = nullptr;

    void SetUp() override { world.AddSystem<engine::tween::TweenSystem>(); }
    void Make(float startAfter = 2) {
        world.Build([&] {
            element = world.CreateObject("Play Button");
            element->transform.SetLocalScale({1, 1, 1.5f});
            pulse = element->AddComponent<Pingpong>();
            pulse->startAfter = startAfter;
        });
    }
    void StepTo(double t) {
        while (world.time.UnscaledNow() < t - 1e-9) world.Step(kDt);
    }
    engine::Vec3 Scale() const { return element->transform.LocalScale(); }
};

TEST_F(PingpongTest, DefaultsSwingToPointEightEveryHalfSecondAfterTwoSeconds) {
    Make();
    EXPECT_FLOAT_EQ(pulse->x, 0.8f);
    EXPECT_FLOAT_EQ(pulse->y, 0.8f);
    EXPECT_FLOAT_EQ(pulse->time, 0.5f);
    EXPECT_FLOAT_EQ(pulse->startAfter, 2);
    // The first frame is at 0.01 s, so the first swing starts at 2.01 s.
    struct Sample {
        double t;
        float scale;
    };
    for (const Sample s : {Sample{1.0, 1}, Sample{2.0, 1}, Sample{2.26, 0.9f}, Sample{2.51, 0.8f}, Sample{2.76, 0.9f},
                           Sample{3.01, 1}, Sample{3.51, 0.8f}, Sample{10.01, 1}}) {
        SCOPED_TRACE(s.t);
        StepTo(s.t);
        EXPECT_NEAR(Scale().x, s.scale, 0.005f);
        EXPECT_NEAR(Scale().y, s.scale, 0.005f);
        EXPECT_FLOAT_EQ(Scale().z, 1.5f);  // z as it was
    }
}

TEST_F(PingpongTest, ThePulseGoesOnAtTimeScaleZero) {
    Make();
    StepTo(2.26);
    world.SetTimeScale(0);
    const double frozen = world.time.Now();
    StepTo(2.51);
    EXPECT_NEAR(Scale().x, 0.8f, 0.005f);
    StepTo(3.01);
    EXPECT_NEAR(Scale().x, 1, 0.005f);
    StepTo(3.26);
    EXPECT_NEAR(Scale().y, 0.9f, 0.005f);
    EXPECT_DOUBLE_EQ(world.time.Now(), frozen);
}

TEST_F(PingpongTest, TheWaitBeforeTheFirstSwingIsGameTime) {
    Make(1);
    StepTo(0.5);
    world.SetTimeScale(0);
    StepTo(5);
    EXPECT_FLOAT_EQ(Scale().x, 1);
    world.SetTimeScale(1);
    StepTo(5.51);  // the other half second of game time
    EXPECT_FLOAT_EQ(Scale().x, 1);
    StepTo(5.77);
    EXPECT_LT(Scale().x, 0.95f);
}

TEST_F(PingpongTest, ReactivationDoesNotStartASecondPulse) {
    Make(0.5f);
    StepTo(1.01);
    element->SetActive(false);
    element->SetActive(true);
    StepTo(1.26);
    EXPECT_NEAR(Scale().x, 0.9f, 0.005f);
    EXPECT_EQ(world.GetSystem<engine::tween::TweenSystem>()->CountOn(*element), 1u);
}

}  // namespace
