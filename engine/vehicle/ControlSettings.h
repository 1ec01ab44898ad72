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

    bool TouchWheel() const { return controlType == kMobile && selectedToolbarIndex == kToolbarWheel; }

    static ControlSettings& Shared();
};

}  // namespace engine::vehicle
