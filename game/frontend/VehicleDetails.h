#pragma once
// One car's ratings on the car page, each 0 to 100; a bar shows rating / 100.
namespace game {

struct VehicleDetails {
    float maxSpeedVal = 0;
    float accelerationVal = 0;
    float handlingVal = 0;
};

}  // namespace game
