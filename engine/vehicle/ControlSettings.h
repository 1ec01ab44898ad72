#pragma once

namespace engine::vehicle {

// The driving settings shared by every scene (touch, keyboard or gamepad), kept for the whole run.
struct ControlSettings {
    static constexpr int kKeyboard = 0;
    static constexpr int kMobile = 1;
    static constexpr int kGamepad = 2;

    int controlType = kKeyboard;
    int selectedToolbarIndex = 0;

    static ControlSettings& Shared();
};

}  // namespace engine::vehicle
