// The first gamepad drives the car under every scheme, read from engine::Input as a test scripts it.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/vehicle/PlayerControls.h"

using namespace engine;
using namespace engine::vehicle;

namespace {

class Gamepad : public testing::Test {
protected:
    CarInput Read(int scheme) {
        world.Step(1.0 / 60.0);  // applies the queued pad events
        ControlSettings settings;
        settings.controlType = scheme;
        return controls.Read(world, settings);
    }
    World world;
    PlayerControls controls;
};

TEST_F(Gamepad, SticksTriggersAndButtonsDriveTheCar) {
    world.input.QueuePadAxis(PadAxis::LeftX, 1.0f);
    world.input.QueuePadAxis(PadAxis::TriggerRight, 1.0f);
    CarInput c = Read(ControlSettings::kGamepad);
    EXPECT_FLOAT_EQ(c.steer, 1.0f);
    EXPECT_FLOAT_EQ(c.throttle, 1.0f);
    EXPECT_EQ(c.handbrake, 0.0f);

    // A stick resting near the middle is no steering at all; a trigger never reads below released.
    world.input.QueuePadAxis(PadAxis::LeftX, -0.06f);
    world.input.QueuePadAxis(PadAxis::TriggerRight, -1.0f);
    world.input.QueuePadAxis(PadAxis::TriggerLeft, 1.0f);
    world.input.QueuePadButton(PadButton::X, true);
    c = Read(ControlSettings::kGamepad);
    EXPECT_EQ(c.steer, 0.0f);
    EXPECT_FLOAT_EQ(c.throttle, -1.0f);
    EXPECT_EQ(c.handbrake, 1.0f);

    world.input.QueuePadButton(PadButton::X, false);
    world.input.QueuePadAxis(PadAxis::TriggerLeft, 0.0f);
    world.input.QueuePadButton(PadButton::A, true);
    c = Read(ControlSettings::kGamepad);
    EXPECT_FLOAT_EQ(c.throttle, 1.0f) << "A is the accelerator";
    EXPECT_EQ(c.handbrake, 0.0f);
}

// Whatever scheme the settings show, a player holding a pad can drive.
class GamepadUnderScheme : public Gamepad, public testing::WithParamInterface<int> {};

TEST_P(GamepadUnderScheme, DrivesTheCar) {
    world.input.QueuePadAxis(PadAxis::LeftX, -1.0f);
    world.input.QueuePadButton(PadButton::B, true);
    const CarInput c = Read(GetParam());
    EXPECT_FLOAT_EQ(c.steer, -1.0f);
    EXPECT_FLOAT_EQ(c.throttle, -1.0f);
}

std::string SchemeName(const testing::TestParamInfo<int>& info) {
    static const char* const kNames[] = {"Keyboard", "Touch", "Gamepad"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Schemes, GamepadUnderScheme,
                         testing::Values(ControlSettings::kKeyboard, ControlSettings::kMobile,
                                         ControlSettings::kGamepad),
                         SchemeName);

TEST_F(Gamepad, LosingFocusCentresTheSticks) {
    world.input.QueuePadAxis(PadAxis::LeftX, 1.0f);
    world.input.QueuePadButton(PadButton::A, true);
    ASSERT_FLOAT_EQ(Read(ControlSettings::kGamepad).steer, 1.0f);
    world.input.Reset();
    const CarInput c = Read(ControlSettings::kGamepad);
    EXPECT_EQ(c.steer, 0.0f);
    EXPECT_EQ(c.throttle, 0.0f);
}

}  // namespace
