/*
 * Queues key, pointer and touch events on a world's input, steps the world, and checks what the
 * input then answers. Presses and releases are reported for the one step that takes them in, while
 * held states last until a release has been stepped. Touches move the pointer position without
 * pressing its button.
 */
#include <gtest/gtest.h>

#include "support/WorldFixture.h"

using engine::Key;
using testing_support::WorldFixture;

namespace {

class Inputs : public WorldFixture {};

TEST_F(Inputs, DownHeldAndUpAreFrameExact) {
    world.input.QueueKey(Key::F5, true);
    world.Step(0.016);
    EXPECT_TRUE(world.input.GetKeyDown(Key::F5));
    EXPECT_TRUE(world.input.GetKey(Key::F5));
    world.Step(0.016);
    EXPECT_FALSE(world.input.GetKeyDown(Key::F5));
    EXPECT_TRUE(world.input.GetKey(Key::F5));
    world.input.QueueKey(Key::F5, false);
    world.Step(0.016);
    EXPECT_TRUE(world.input.GetKeyUp(Key::F5));
    EXPECT_FALSE(world.input.GetKey(Key::F5));
}

TEST_F(Inputs, TapWithinOneFrameStillCountsAndEscapeIsBack) {
    // Press and release arrive in the same step, so the key is already up when it is read, yet the
    // press must still be reported once.
    world.input.QueueKeyTap(Key::Escape);
    world.Step(0.016);
    EXPECT_TRUE(world.input.BackPressed());
    EXPECT_FALSE(world.input.GetKey(Key::Escape));
    world.Step(0.016);
    EXPECT_FALSE(world.input.BackPressed());
}

TEST_F(Inputs, PointerPressAndRelease) {
    world.input.QueuePointerMove({100, 50});
    world.input.QueuePointerButton(true);
    world.Step(0.016);
    EXPECT_TRUE(world.input.PointerDown());
    EXPECT_TRUE(world.input.PointerHeld());
    EXPECT_EQ(world.input.PointerPosition(), engine::Vec2(100, 50));
    world.input.QueuePointerButton(false);
    world.Step(0.016);
    EXPECT_TRUE(world.input.PointerUp());
    EXPECT_FALSE(world.input.PointerHeld());
}

TEST_F(Inputs, ThePointerFollowsTheFirstFingerWhereNoMouseMovesIt) {
    using engine::TouchPhase;
    using engine::Vec2;
    world.input.QueueTouch(3, {100, 200}, TouchPhase::Began);
    StepFrames(1);
    EXPECT_EQ(world.input.PointerPosition(), Vec2(100, 200));
    EXPECT_FALSE(world.input.PointerHeld()) << "the buttons stay the mouse's";
    // A second finger does not take the pointer; the first one's moves do.
    world.input.QueueTouch(4, {900, 300}, TouchPhase::Began);
    // Queued after finger 4 lands, in the same frame; finger 3 keeps the pointer because it was
    // down first.
    world.input.QueueTouch(3, {140, 180}, TouchPhase::Moved);
    StepFrames(1);
    EXPECT_EQ(world.input.PointerPosition(), Vec2(140, 180));
    // Once the first is lifted, the finger still down is the pointer.
    world.input.QueueTouch(3, {140, 180}, TouchPhase::Ended);
    // Finger 4 has not moved since it landed, so the pointer must take up its remembered position
    // (900, 300).
    StepFrames(2);
    EXPECT_EQ(world.input.PointerPosition(), Vec2(900, 300));
}

}  // namespace
