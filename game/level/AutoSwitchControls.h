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

protected:
    void Start() override;
};

}  // namespace game
