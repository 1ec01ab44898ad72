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

    void SetTarget(GameObject* car);  // attaches and jumps straight behind the car
    GameObject* Target() const { return target_.Get(); }
    void Snap();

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
};

}  // namespace engine::vehicle
