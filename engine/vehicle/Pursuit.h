#pragma once
// Steering toward a point on a line, shared by the autopilot and the steering assist.
#include "engine/core/Math.h"

namespace engine::vehicle {

class CarController;

// The steer (-1..1) that puts the car on the arc through `aim`, `lookAhead` metres ahead
// (pure pursuit), within the car's present steering limit.
float PursuitSteer(const CarController& car, const Vec3& position, const Quat& rotation, const Vec3& aim,
                   float lookAhead);
// The nose more than 20 degrees up or down (steeper than any ramp), or the car leaning over more than
// 60 degrees (a banked curve leans far less): in a loop or up a wall the map of the ground says
// nothing about where to steer.
bool TippedSteeply(const Quat& rotation);

}  // namespace engine::vehicle
