#include "engine/vehicle/OnScreenControls.h"

namespace engine::vehicle {

void OnScreenControls::ReleaseAll() {
    gasPressed = brakePressed = leftPressed = rightPressed = handbrakePressed = false;
}

}  // namespace engine::vehicle
