#pragma once
// The driving physics of a car: Bullet's raycast vehicle on the object's Rigidbody, four wheels as
// suspension rays. Needs a Rigidbody on the same object (the chassis box collider is added when the
// object has none). Wheel child objects "Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR" are found or
// created; their transforms spin and steer so visuals can hang from them.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarInput.h"
#include "engine/vehicle/CarTuning.h"
#include "engine/vehicle/PlayerControls.h"

class btActionInterface;
class btRaycastVehicle;
class btVehicleRaycaster;

namespace engine::vehicle {

class CarController : public Component, public physics::BodyListener {
public:
    static constexpr int kWheelCount = 4;
    static constexpr const char* kWheelNames[kWheelCount] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};

    CarController();
    ~CarController() override;

    // A ready car object: tagged "Player", Rigidbody, chassis box and controller with `tuning`.
    static GameObject* CreateCar(World& world, const CarTuning& tuning, const Vec3& position,
                                 const Quat& rotation = Quat(1, 0, 0, 0), std::string name = "Car");
    // Height of the car's origin above flat ground when it stands on its wheels.
    static float RideHeight(const CarTuning& tuning);

    CarTuning tuning;  // read at creation; call ApplyTuning() after changing it later
    // Off: inputs are ignored and the car coasts to a stop (countdown, result pages).
    bool controllable = true;

    void ApplyTuning();
    // Who drives: nullptr is the player's controls.
    void SetInputProvider(CarInputProvider* provider) { provider_ = provider; }
    CarInputProvider* InputProvider() const { return provider_; }
    PlayerControls& Controls() { return controls_; }

    // Puts the car at a pose, standing still, suspension at rest.
    void ResetTo(const Vec3& position, const Quat& rotation);

    float SpeedKmh() const;      // speed over the ground, in the car's plane
    float ForwardSpeed() const;  // m/s along the car's nose, negative when reversing
    int WheelsOnGround() const;
    bool IsGrounded() const { return WheelsOnGround() > 0; }
    float SteerAngle() const;     // current front wheel angle, degrees (positive right)
    float MaxSteerAngle() const;  // the speed-sensitive limit right now, degrees
    float Wheelbase() const { return tuning.frontAxleZ - tuning.rearAxleZ; }
    const CarInput& LastInput() const { return input_; }
    physics::Rigidbody* Body() const { return body_.Get(); }
    GameObject* Wheel(int index) const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    void OnBodyCreated(btRigidBody& chassis) override;
    void OnBodyDestroying(btRigidBody& chassis) override;

private:
    Vec3 WheelConnection(int i) const;  // car's local space
    void ApplyBodyForces(float dt);
    void RemoveVehicle();

    Ref<physics::Rigidbody> body_;
    std::array<Ref<GameObject>, kWheelCount> wheels_;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::unique_ptr<btActionInterface> action_;  // steps vehicle_ inside Bullet's step
    PlayerControls controls_;
    CarInputProvider* provider_ = nullptr;
    CarInput input_;
    float steer_ = 0;  // smoothed -1..1
};

}  // namespace engine::vehicle
