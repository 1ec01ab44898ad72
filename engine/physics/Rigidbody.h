#pragma once
// A body moved by the physics. Its pose is written to the object's Transform after every step; moving
// the Transform by hand teleports it. Kinematic bodies follow their Transform and push dynamic ones.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;

namespace engine::physics {

class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Told when the Bullet body of a Rigidbody appears and before it goes (rebuilds, scene loads), so an
// owner of Bullet objects tied to it (the car's raycast vehicle) can follow.
class BodyListener {
public:
    virtual ~BodyListener() = default;
    virtual void OnBodyCreated(btRigidBody& body) = 0;
    virtual void OnBodyDestroying(btRigidBody& body) = 0;
};

class Rigidbody : public Component {
public:
    // Definition fields: read when the body is built (set them before the object wakes, or Refresh()).
    float mass = 1.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    Vec3 centerOfMass{0};              // in the object's local space
    bool canSleep = true;              // false for cars: a parked car must still react at once
    bool continuousCollision = false;  // swept tests against thin pieces at high speed
    // Smooth the visible pose between physics steps (the Transform shows a pose up to one step old).
    bool interpolate = false;
    // A body that trigger volumes sense and nothing else touches: kinematic, never pushes or stops a
    // body, never hit by rays (a bird passing its waypoints over the track). Set before it wakes.
    bool sensedOnly = false;

    bool IsKinematic() const { return kinematic_; }
    // Kinematic: stops at once and only follows its Transform. Released: falls and collides again.
    void SetKinematic(bool kinematic);

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 AngularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vec3& w);
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);  // world axes
    // The physics pose of the body (the object's origin), not the interpolated Transform.
    Vec3 Position() const;
    Quat Rotation() const;

    void Refresh();  // rebuild after changing a definition field at run time
    void SetBodyListener(BodyListener* listener);
    btRigidBody* BulletBody() const { return body_; }
    PhysicsWorld* Physics() const { return physics_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    btRigidBody* body_ = nullptr;  // owned by the PhysicsWorld
    PhysicsWorld* physics_ = nullptr;
    BodyListener* listener_ = nullptr;
    bool kinematic_ = false;
    // Kept while no Bullet body exists, applied when it is built.
    Vec3 pendingVelocity_{0};
    Vec3 pendingAngularVelocity_{0};
    Vec3 bodyOffset_{0};  // the body's origin (centre of mass) in the object's scaled local space
};

}  // namespace engine::physics
