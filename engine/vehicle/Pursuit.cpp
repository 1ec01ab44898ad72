#include "engine/vehicle/Pursuit.h"

#include <algorithm>
#include <cmath>

#include "engine/vehicle/CarController.h"

namespace engine::vehicle {

float PursuitSteer(const CarController& car, const Vec3& position, const Quat& rotation, const Vec3& aim,
                   float lookAhead) {
    const Vec3 local = glm::inverse(rotation) * (aim - position);
    const float alpha = std::atan2(local.x, local.z);
    const float wheelAngle = std::atan(2.0f * car.Wheelbase() * std::sin(alpha) / lookAhead) * 180.0f / 3.14159265f;
    return std::clamp(wheelAngle / std::max(car.MaxSteerAngle(), 1.0f), -1.0f, 1.0f);
}

bool TippedSteeply(const Quat& rotation) {
    constexpr float kSteepPitch = 0.342f, kWallUp = 0.5f;
    return std::fabs((rotation * Vec3(0, 0, 1)).y) > kSteepPitch || (rotation * Vec3(0, 1, 0)).y < kWallUp;
}

}  // namespace engine::vehicle
