#include "engine/vehicle/SteerAssist.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/Pursuit.h"

namespace engine::vehicle {
namespace {

constexpr float kSteering = 0.02f;  // a steer smaller than this is no steering (a wheel's rest)

}  // namespace

float SteerAssist::Steer(const CarController& car, float playerSteer) {
    if (std::fabs(playerSteer) >= kSteering) {
        sinceSteer_ = 0;
        return playerSteer;
    }
    sinceSteer_ += Time::kFixedDeltaTime;
    const physics::Rigidbody* rb = car.Body();
    const float v = car.ForwardSpeed();
    const float fade = std::clamp((offKmh - v * 3.6f) / std::max(offKmh - fullKmh, 1e-3f), 0.0f, 1.0f) *
                       std::clamp(sinceSteer_ / std::max(settleSeconds, 1e-3f), 0.0f, 1.0f);
    // Reversing is left to the player: the wheel works the other way round there.
    if (fade <= 0 || v < 0 || !rb || line.Empty() || car.WheelsOnGround() < 2) return 0;
    const Vec3 pos = rb->Position();
    const Quat rot = rb->Rotation();
    if (TippedSteeply(rot)) return 0;

    const Vec3 aim = line.PointAhead(line.Nearest(pos), lookAhead);
    auto* physics = world().GetSystem<physics::PhysicsWorld>();
    if (!physics ||
        !physics->Raycast(aim + Vec3(0, 1, 0), Vec3(0, -1, 0), 1 + roadBelow, nullptr, false, &car.gameObject()))
        return 0;
    return PursuitSteer(car, pos, rot, aim, lookAhead) * fade;
}

}  // namespace engine::vehicle
