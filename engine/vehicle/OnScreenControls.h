#pragma once
// The touch driving controls' state. The game's UI buttons set the pressed flags (press and release);
// the car reads them when the control type is mobile. Hiding the controls releases everything.
#include "engine/core/Component.h"

namespace engine::vehicle {

class OnScreenControls : public Component {
public:
    bool gasPressed = false;
    bool brakePressed = false;
    bool leftPressed = false;
    bool rightPressed = false;
    bool handbrakePressed = false;
    float wheelSteer = 0;  // -1..1 from the on-screen steering wheel; 0 when it is let go

    void SetGas(bool pressed) { gasPressed = pressed; }
    void SetBrake(bool pressed) { brakePressed = pressed; }
    void SetLeft(bool pressed) { leftPressed = pressed; }
    void SetRight(bool pressed) { rightPressed = pressed; }
    void SetHandbrake(bool pressed) { handbrakePressed = pressed; }
    void SetWheel(float steer) { wheelSteer = steer < -1 ? -1 : steer > 1 ? 1 : steer; }
    void ReleaseAll();

protected:
    void OnDisable() override { ReleaseAll(); }
};

}  // namespace engine::vehicle
