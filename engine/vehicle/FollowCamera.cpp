/*
 * Smooths a copy of the car's position and heading, places the camera behind that copy and aims it
 * at the real car. Snap() sets the copy equal to the car, while LateUpdate() closes the gap a
 * share at a time. Shake is added to the placed camera and never to the smoothed values, so it
 * leaves no drift behind.
 */
#include "engine/vehicle/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"

namespace engine::vehicle {
namespace {

// Gives the shorter way round, within -180..180: from 350 to 10 the raw -340 becomes +20. yaw_ is
// never wrapped, so larger differences do reach this.
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// Share of the remaining distance covered in dt by a spring of `rate`, independent of the frame rate.
float Approach(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

}  // namespace

void FollowCamera::SetTarget(GameObject* car) {
    target_ = car;
    car_ = car ? car->GetComponent<CarController>() : nullptr;
    body_ = car ? car->GetComponent<physics::Rigidbody>() : nullptr;
    Snap();
}

float FollowCamera::TargetYaw() const {
    const Vec3 f = target_->transform.Forward();
    if (f.x * f.x + f.z * f.z < 0.01f) return yaw_;  // nose straight up or down: keep the heading
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}

void FollowCamera::Snap() {
    if (!target_) return;
    pivot_ = target_->transform.Position();
    // Place() reads yaw_, so the heading has to be set before it.
    yaw_ = TargetYaw();
    Place(pivot_);
}

void FollowCamera::Place(const Vec3& targetPos) {
    const float rad = yaw_ * 3.14159265f / 180.0f;
    const Vec3 back{-std::sin(rad), 0, -std::cos(rad)};
    transform().SetPosition(pivot_ + back * distance + Vec3(0, height, 0));
    Vec3 ahead = body_ ? body_->Velocity() * lookAheadTime : Vec3(0);
    ahead.y *= 0.5f;
    // With the default 0.12 s and 4 m, level driving reaches this cap at about 33 m/s (120 km/h).
    if (glm::length(ahead) > maxLookAhead) ahead = glm::normalize(ahead) * maxLookAhead;
    transform().LookAt(targetPos + Vec3(0, lookHeight, 0) + ahead, math::kUp);
}

void FollowCamera::Shake(float metres, float seconds) {
    if (shakeScale <= 0 || metres <= 0 || seconds <= 0) return;
    // A stronger jolt takes over; a weaker one does not cut a strong shake short.
    if (metres * shakeScale < ShakeAmplitude()) return;
    shakeMetres_ = metres * shakeScale;
    shakeSeconds_ = shakeLeft_ = seconds;
}

// Fades in a straight line: a 0.2 m shake over 0.4 s has 0.1 m left after 0.2 s.
float FollowCamera::ShakeAmplitude() const {
    if (shakeLeft_ <= 0 || shakeSeconds_ <= 0 || shakeScale <= 0) return 0;
    return shakeMetres_ * shakeLeft_ / shakeSeconds_;
}

void FollowCamera::LateUpdate() {
    if (!target_) return;
    const float dt = world().time.DeltaTime();
    if (dt <= 0) return;  // paused: hold the view
    const bool air = car_ && !car_->IsGrounded();
    const Vec3 targetPos = target_->transform.Position();

    yaw_ += DeltaAngle(yaw_, TargetYaw()) * Approach(air ? airYawRate : yawRate, dt);
    const float k = Approach(followRate, dt);
    pivot_.x += (targetPos.x - pivot_.x) * k;
    pivot_.z += (targetPos.z - pivot_.z) * k;
    pivot_.y += (targetPos.y - pivot_.y) * Approach(air ? airFollowRate : followRate, dt);
    const Vec3 lag = pivot_ - targetPos;
    // At a steady speed the pivot trails by roughly speed / followRate, so with the defaults this
    // limit starts to bite near 35 m/s.
    if (glm::length(lag) > maxLag) pivot_ = targetPos + glm::normalize(lag) * maxLag;
    Place(targetPos);

    if (car_) {
        // Uses the fall speed stored on the previous update, as the contact may already have
        // slowed the car by now. With the defaults, 6 m/s gives 0.08 + 2 * 0.03 = 0.14 m, and the
        // 0.3 m cap is reached a little above 11 m/s.
        if (wasInAir_ && !air && lastFallSpeed_ > landingShakeSpeed)
            Shake(std::min(0.3f, 0.08f + (lastFallSpeed_ - landingShakeSpeed) * 0.03f), 0.4f);
        wasInAir_ = air;
        lastFallSpeed_ = body_ ? std::max(0.0f, -body_->Velocity().y) : 0;
    }
    if (const float amplitude = ShakeAmplitude(); amplitude > 0) {
        // Two incommensurate wobbles across the view: reads as a jolt, repeats exactly on a replay.
        shakeClock_ += dt;
        const Vec3 offset = transform().Right() * (amplitude * std::sin(shakeClock_ * 53.0f)) +
                            transform().Up() * (amplitude * std::sin(shakeClock_ * 71.0f + 1.3f));
        transform().SetPosition(transform().Position() + offset);
        shakeLeft_ -= dt;
    }
}

}  // namespace engine::vehicle
