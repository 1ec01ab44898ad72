/*
 * Lets go of all touch controls at once, so no press outlives hidden controls.
 */
#include "engine/vehicle/OnScreenControls.h"

namespace engine::vehicle {

void OnScreenControls::ReleaseAll() {
    gasPressed = brakePressed = leftPressed = rightPressed = handbrakePressed = false;
    wheelSteer = 0;
}

}  // namespace engine::vehicle
