#pragma once
#include "engine/vehicle/KeyBindings.h"

namespace engine::vehicle {

// The driving settings shared by every scene (touch, keyboard or gamepad), kept for the whole run.
struct ControlSettings {
    static constexpr int kKeyboard = 0;
    static constexpr int kMobile = 1;
    static constexpr int kGamepad = 2;
    // selectedToolbarIndex of the touch scheme: the steering wheel; any other index steers by buttons.
    static constexpr int kToolbarWheel = 2;

    int controlType = kKeyboard;
    int selectedToolbarIndex = 0;
    KeyBindings keys = KeyBindings::Defaults();
    // Automatic throttle, for one hand or fewer keys: the car drives on by itself; the player steers,
    // and braking or reversing still works (it takes over from the throttle while held).
    bool autoThrottle = false;
    // Toggled pedals: a press of the throttle or of the brake/reverse pedal latches it until it is
    // pressed again or the other pedal is pressed (off: a pedal drives while it is held). With
    // automatic throttle too, a tap of the brake brakes (then reverses, as holding it does) until the
    // next tap of either pedal, and the car drives on by itself again after it.
    bool pedalToggle = false;
    // Steering assist: at low speed, with no steering given, the car is steered back toward the middle
    // of the deck and along it.
    bool steerAssist = false;

    bool TouchWheel() const { return controlType == kMobile && selectedToolbarIndex == kToolbarWheel; }

    static ControlSettings& Shared();
};

}  // namespace engine::vehicle
