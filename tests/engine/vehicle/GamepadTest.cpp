// The gamepad scheme against SDL's virtual game controller: no hardware needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/vehicle/PlayerControls.h"

using namespace engine::vehicle;

namespace {

class Gamepad : public testing::Test {
protected:
    SDL_Joystick* joystick = nullptr;
    int index = -1;

    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) GTEST_SKIP() << "no virtual game controller: " << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr);
    }
    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void Set(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick, axis, value); }
    void Set(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    CarInput Read(PlayerControls& controls, int scheme) {
        SDL_JoystickUpdate();
        ControlSettings settings;
        settings.controlType = scheme;
        return controls.Read(world, settings);
    }
    engine::World world;
};

TEST_F(Gamepad, SticksTriggersAndButtonsDriveTheCar) {
    PlayerControls controls;
    Read(controls, ControlSettings::kGamepad);  // finds and opens the pad, which sets its rest state
    // A virtual pad's triggers span the whole axis range: released is the minimum.
    Set(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Set(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Set(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    CarInput c = Read(controls, ControlSettings::kGamepad);
    EXPECT_FLOAT_EQ(c.steer, 1.0f);
    EXPECT_FLOAT_EQ(c.throttle, 1.0f);
    EXPECT_EQ(c.handbrake, 0.0f);

    // A stick resting near the middle is no steering at all.
    Set(SDL_CONTROLLER_AXIS_LEFTX, -2000);
    Set(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    Set(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Set(SDL_CONTROLLER_BUTTON_X, true);
    c = Read(controls, ControlSettings::kGamepad);
    EXPECT_EQ(c.steer, 0.0f);
    EXPECT_FLOAT_EQ(c.throttle, -1.0f);
    EXPECT_EQ(c.handbrake, 1.0f);
}

TEST_F(Gamepad, IgnoredUnlessTheSchemeIsGamepad) {
    PlayerControls controls;
    Set(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Set(SDL_CONTROLLER_BUTTON_A, true);
    const CarInput c = Read(controls, ControlSettings::kKeyboard);
    EXPECT_EQ(c.steer, 0.0f);
    EXPECT_EQ(c.throttle, 0.0f);
}

}  // namespace
