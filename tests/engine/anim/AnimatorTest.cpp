/*
 * Builds a small model in a world, gives its Animator keyed clips and triggered transitions, then
 * steps the world and reads the parts' local transforms back. The expected poses are worked out
 * from the same keys, so looping, interpolation and blending are checked through what the parts
 * do. A trigger acts only when the world is stepped, which is why the tests set one and run a
 * frame before looking at the state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "support/WorldFixture.h"

namespace engine::anim {
namespace {

using testing_support::kFrame;
using testing_support::LogCapture;

// A model with two parts: a wing (under a body) and a rotor, and a machine with a glide state (the
// default), a flap state and a spin state reached from any state.
class AnimatorTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        GameObject* model = world.CreateObject("Model");
        GameObject* body = world.CreateObject("Body", model);
        // The rest position is off the origin, so a clip that overwrote the position instead of
        // adding to it would show.
        wing = world.CreateObject("Wing", body);
        wing->transform.SetLocalPosition({1, 0, 0});
        rotor = world.CreateObject("Rotor", model);
        animator = model->AddComponent<Animator>();
        Clip glide{"Glide", 2, {}};
        // A channel finds its part by bare name here and by path in the flap clip, so both forms
        // are exercised on the same wing.
        glide.channels.push_back({"Wing", {{0, Vec3(0), {0, 0, 10}}}});
        Clip flap{"Flap", 1, {}};
        flap.channels.push_back({"Body/Wing", {{0, Vec3(0), {0, 0, -40}}, {0.5f, {0, 1, 0}, {0, 0, 40}}}});
        Clip spin{"Spin", 1, {}};
        // The last key is at half the clip, so the second half runs from 180 degrees back round to
        // the first key; it has to pass through 360, not return through 90.
        spin.channels.push_back({"Rotor", {{0, Vec3(0), Vec3(0)}, {0.5f, Vec3(0), {0, 180, 0}}}});
        animator->AddState(glide);
        animator->AddState(flap);
        animator->AddState(spin);
        animator->AddTransition({.from = "Glide", .to = "Flap", .trigger = "FlyMode", .blend = 0.2f});
        animator->AddTransition({.from = "Flap", .to = "Glide", .trigger = "FlyModeStay", .blend = 0.2f});
        // An empty source state matches any state, and a blend of 0 switches at once.
        animator->AddTransition({.from = "", .to = "Spin", .trigger = "Spin", .blend = 0});
    }
    // Brings an angle read as 0 to 360 into -180 to 180, so a roll of -40 read as 320 compares as
    // -40.
    float WingRoll() const {
        float z = wing->transform.LocalEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    float RotorYaw() const { return rotor->transform.LocalEulerAngles().y; }

    GameObject *wing = nullptr, *rotor = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndPosesItsParts) {
    StepFrames(1);
    EXPECT_EQ(animator->CurrentState(), "Glide");
    EXPECT_NEAR(WingRoll(), 10, 1e-3f);
    EXPECT_EQ(wing->transform.LocalPosition(), Vec3(1, 0, 0)) << "offsets add to the rest pose";
}

TEST_F(AnimatorTest, ClipsLoopAndInterpolateBetweenKeys) {
    animator->SetTrigger("FlyMode");
    StepSeconds(0.3);  // past the blend: the flap clip alone
    // Over two and a half loops of the one-second clip, the wing follows its keys: roll -40 to 40 and
    // back, lifted by 1 at the middle key.
    for (int i = 0; i < 150; ++i) {
        StepFrames(1);
        const float phase = std::fmod(animator->StateTime(), 1.0f);
        // At phase 0.25 the roll is -40 + 40 = 0, and at 0.75 it is 40 - 40 = 0 on the way back to
        // the first key.
        const float roll = phase < 0.5f ? -40 + 160 * phase : 40 - 160 * (phase - 0.5f);
        ASSERT_NEAR(WingRoll(), roll, 0.05f) << "at " << animator->StateTime();
        ASSERT_NEAR(wing->transform.LocalPosition().y, phase < 0.5f ? 2 * phase : 2 * (1 - phase), 1e-3f);
    }
    EXPECT_GT(animator->StateTime(), 2.5f);
}

TEST_F(AnimatorTest, ASpinningPartKeepsTurningForwardsAcrossTheLoop) {
    animator->SetTrigger("Spin");
    float turned = 0;
    StepFrames(1);
    float last = RotorYaw();
    for (int i = 0; i < 120; ++i) {
        StepFrames(1);
        float step = RotorYaw() - last;
        // A wrap from 357 to 3 degrees reads as -354 and becomes 6. A small step backwards stays
        // negative and fails the check below.
        if (step < -180) step += 360;
        EXPECT_GE(step, 0) << "frame " << i;
        turned += step;
        last = RotorYaw();
    }
    EXPECT_NEAR(turned, 120 * kFrame * 360, 2) << "one turn a second";
}

TEST_F(AnimatorTest, ATriggerBlendsIntoTheNextStateAndIsUsedUp) {
    StepFrames(1);
    animator->SetTrigger("FlyMode");
    StepFrames(1);
    EXPECT_EQ(animator->CurrentState(), "Flap");
    EXPECT_TRUE(animator->InTransition());
    EXPECT_FALSE(animator->IsTriggerSet("FlyMode"));
    // Partway through the blend the wing lies between the two clips' poses.
    const float during = WingRoll();
    EXPECT_GT(during, -40);
    EXPECT_LT(during, 10);
    StepSeconds(0.25);
    EXPECT_FALSE(animator->InTransition());
}

TEST_F(AnimatorTest, ATriggerNoTransitionTakesStaysSetUntilOneDoes) {
    StepFrames(1);
    // Only Flap has a transition on this trigger, so it stays pending through a whole second of
    // Glide.
    animator->SetTrigger("FlyModeStay");  // nothing leaves Glide on it
    StepSeconds(1);
    EXPECT_EQ(animator->CurrentState(), "Glide");
    EXPECT_TRUE(animator->IsTriggerSet("FlyModeStay"));
    animator->SetTrigger("FlyMode");
    StepFrames(1);
    EXPECT_EQ(animator->CurrentState(), "Flap");
    // One step takes one transition: Flap was still current after the last frame although the
    // trigger for leaving it was already set.
    StepFrames(1);
    EXPECT_EQ(animator->CurrentState(), "Glide") << "the waiting trigger is taken as soon as a state takes it";
    EXPECT_FALSE(animator->IsTriggerSet("FlyModeStay"));
}

TEST_F(AnimatorTest, RunsOnGameTime) {
    animator->SetTrigger("Spin");
    // Enters Spin first, so both readings of the state time belong to the same state.
    StepFrames(1);
    const float before = animator->StateTime();
    world.SetTimeScale(0);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(animator->StateTime(), before) << "frozen while the game is paused";
    world.SetTimeScale(0.5f);
    StepFrames(1);
    StepSeconds(1);
    EXPECT_NEAR(animator->StateTime() - before, 0.5f, 2 * kFrame);
}

TEST(AnimatorParts, AMissingPartIsLoggedAndSkipped) {
    World world;
    GameObject* model = world.CreateObject("Model");
    auto* animator = model->AddComponent<Animator>();
    animator->AddState({"Idle", 1, {{"Nowhere", {{0, Vec3(0), {0, 45, 0}}}}}});
    // Capturing starts after the state is added, so the message has to come from the steps; the
    // second step shows that the animator carries on without the part.
    LogCapture log;
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_TRUE(log.Contains("no part named 'Nowhere'"));
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

}  // namespace
}  // namespace engine::anim
