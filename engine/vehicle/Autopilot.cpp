#include "engine/vehicle/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/Pursuit.h"

namespace engine::vehicle {
namespace {

Vec2 Flat(const Vec3& v) { return {v.x, v.z}; }

// Position of p along segment a-b in the ground plane: 0 at a, 1 at b (unclamped).
float Along(const Vec3& a, const Vec3& b, const Vec3& p) {
    const Vec2 ab = Flat(b) - Flat(a);
    const float len2 = glm::dot(ab, ab);
    // A segment of almost no length counts as passed, so duplicate points cannot stall progress or
    // divide by zero.
    return len2 > 1e-6f ? glm::dot(Flat(p) - Flat(a), ab) / len2 : 1.0f;
}

float DistanceToSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
    const float t = std::clamp(Along(a, b, p), 0.0f, 1.0f);
    return glm::distance(Flat(p), glm::mix(Flat(a), Flat(b), t));
}

}  // namespace

void Autopilot::SetLine(DrivingLine newLine) {
    line = std::move(newLine);
    segment_ = 0;
    integral_ = 0;
    finished_ = false;
}

void Autopilot::OnEnable() {
    car_ = gameObject().GetComponent<CarController>();
    SKY_CHECK_RETURN(car_.IsValid(), "Autopilot needs a CarController on its object");
    car_->SetInputProvider(this);
}

void Autopilot::OnDisable() {
    // Clears the provider only if it is still this one, so a driver installed since then keeps the
    // car.
    if (CarController* car = car_.Get(); car && car->InputProvider() == this) car->SetInputProvider(nullptr);
}

CarInput Autopilot::ProvideInput(const CarController& car) {
    const physics::Rigidbody* rb = car.Body();
    if (line.Empty() || !rb) return {0, 0, 1, 0};
    const auto& pts = line.points;
    const Vec3 pos = rb->Position();
    const Quat rot = rb->Rotation();
    const float dt = Time::kFixedDeltaTime;

    // Progress only forward: move on while past the segment's end, or when a later one is nearer.
    while (segment_ + 2 < pts.size() && Along(pts[segment_].position, pts[segment_ + 1].position, pos) >= 1.0f)
        ++segment_;
    for (size_t s = segment_ + 1; s + 1 < pts.size() && s <= segment_ + 3; ++s)
        if (DistanceToSegment(pts[s].position, pts[s + 1].position, pos) + 0.5f <
            DistanceToSegment(pts[segment_].position, pts[segment_ + 1].position, pos)) {
            segment_ = s;
            break;
        }
    const Vec3& a = pts[segment_].position;
    const Vec3& b = pts[segment_ + 1].position;
    const float rawT = Along(a, b, pos);
    if (segment_ + 2 == pts.size() && rawT >= 1.0f) finished_ = true;
    const float t = std::clamp(rawT, 0.0f, 1.0f);

    const float v = car.ForwardSpeed();
    CarInput in;

    // Pure pursuit: the arc through the look-ahead point gives the wheel angle.
    const float lookAhead = std::max(lookAheadMin, lookAheadTime * std::fabs(v));
    Vec3 aim = line.PointAhead({segment_, t}, lookAhead);
    if (lineOffset != 0) {
        const Vec2 dir = Flat(b) - Flat(a);
        if (const float len = glm::length(dir); len > 1e-4f) aim += Vec3(dir.y, 0, -dir.x) / len * lineOffset;
    }
    // Tipped steeply the wheel is held straight and the piece carries the car round.
    in.steer = car.IsGrounded() && !TippedSteeply(rot) ? PursuitSteer(car, pos, rot, aim, lookAhead) : 0.0f;

    // Target speed: this segment's, lowered so the car can still brake down to every slower point ahead.
    float target = glm::mix(pts[segment_].speedKmh, pts[segment_ + 1].speedKmh, t) / 3.6f;
    float ahead = glm::distance(Flat(pos), Flat(b));
    for (size_t i = segment_ + 1; i < pts.size() && ahead < 250.0f; ++i) {
        const float vi = pts[i].speedKmh / 3.6f;
        target = std::min(target, std::sqrt(vi * vi + 2.0f * brakeDecel * ahead));
        if (i + 1 < pts.size()) ahead += glm::distance(Flat(pts[i].position), Flat(pts[i + 1].position));
    }
    if (finished_) target = 0;
    targetSpeed_ = target;

    const float err = target - v;
    if (err < -brakeMargin) {
        in.brake = std::clamp(-err * brakeGain, 0.0f, 1.0f);
        integral_ = std::min(integral_, 0.0f);
    } else {
        integral_ = std::clamp(integral_ + err * dt, -3.0f, 3.0f);
        in.throttle = std::clamp(err * speedGain + integral_ * speedIntegralGain, 0.0f, 1.0f);
    }
    return in;
}

}  // namespace engine::vehicle
