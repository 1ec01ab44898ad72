#pragma once
// The chase view: behind and above the car, looking a little ahead of it. Position and heading follow
// on springs (lag sells speed), more calmly while the car is in the air; no roll. It only moves its own
// object, after every other late move of the frame, so other cameras can take over and hand back.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::physics {
class Rigidbody;
}

namespace engine::vehicle {

class CarController;

class FollowCamera : public Component {
public:
    float distance = 7.0f;        // behind the car, metres
    float height = 2.6f;          // above the car's origin
    float lookHeight = 0.9f;      // the point looked at, above the car's origin
    float lookAheadTime = 0.12f;  // seconds of the car's velocity added to the look point
    float maxLookAhead = 4.0f;
    float followRate = 7.0f;     // 1/s: how fast the camera closes on its place behind the car
    float airFollowRate = 2.5f;  // the same in the air (height only)
    float yawRate = 4.0f;        // 1/s: how fast it swings round behind the car
    float airYawRate = 1.0f;
    float maxLag = 5.0f;  // the camera never trails its place by more than this
    // Shake: a hard landing shakes the view by itself, Shake() adds a jolt. 0 turns every shake off
    // (a player's comfort setting); values in between soften it.
    float shakeScale = 1;
    float landingShakeSpeed = 4;  // m/s of fall at touchdown from which a landing shakes

    void SetTarget(GameObject* car);  // attaches and jumps straight behind the car
    GameObject* Target() const { return target_.Get(); }
    void Snap();
    // Shakes the view by up to `metres` (times shakeScale), dying away over `seconds` of game time.
    void Shake(float metres, float seconds);
    // How far the shake moves the view right now (0 when still).
    float ShakeAmplitude() const;

protected:
    void LateUpdate() override;

private:
    float TargetYaw() const;
    void Place(const Vec3& targetPos);

    Ref<GameObject> target_;
    Ref<CarController> car_;
    Ref<physics::Rigidbody> body_;
    Vec3 pivot_{0};  // smoothed car position
    float yaw_ = 0;  // degrees
    float shakeMetres_ = 0, shakeSeconds_ = 0, shakeLeft_ = 0, shakeClock_ = 0;
    bool wasInAir_ = false;
    float lastFallSpeed_ = 0;
};

}  // namespace engine::vehicle
