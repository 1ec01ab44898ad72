#pragma once
// Puts the vehicle controller into the touch scheme on its first frame: the on-screen pedals then
// drive the car (the keyboard and a gamepad still do too).
#include "engine/core/Component.h"

namespace engine::vehicle {
struct ControlSettings;
}

namespace game {

class AutoSwitchControls : public engine::Component {
public:
    engine::vehicle::ControlSettings* rccSettings = nullptr;  // set in the scene

    // Whether a game scene carries the switch: on a touch device (the phone build), or when the touch
    // scheme was asked for (--controls touch). Elsewhere the keyboard and gamepad scheme stays.
    static bool Wanted(const engine::vehicle::ControlSettings& settings);

protected:
    void Start() override;
};

}  // namespace game
