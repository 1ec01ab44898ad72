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

    bool TouchWheel() const { return controlType == kMobile && selectedToolbarIndex == kToolbarWheel; }

    static ControlSettings& Shared();
};

}  // namespace engine::vehicle
