#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

void Rigidbody::OnEnable() {
    physics_ = &PhysicsWorld::Of(world());
    physics_->MarkDirty(gameObject());
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->Detach(gameObject());
}

void Rigidbody::OnDestroy() {
    if (physics_) physics_->Detach(gameObject());
    // Cleared last, so the listener is still set while Detach runs.
    listener_ = nullptr;
}

void Rigidbody::Refresh() {
    if (physics_) physics_->MarkDirty(gameObject());
}

void Rigidbody::SetBodyListener(BodyListener* listener) {
    listener_ = listener;
    // A listener that arrives after the body was built is told at once, or it would miss this
    // body. The listener it replaces gets no call.
    if (listener_ && body_) listener_->OnBodyCreated(*body_);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    // Before the first enable there is no physics world to tell, so only the flag is stored.
    if (physics_) physics_->SetKinematic(*this, kinematic);
    else kinematic_ = kinematic;
}

Vec3 Rigidbody::Velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!body_) {
        pendingVelocity_ = v;
        return;
    }
    if (kinematic_) return;
    body_->setLinearVelocity(ToBt(v));
    body_->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!body_) {
        pendingAngularVelocity_ = w;
        return;
    }
    if (kinematic_) return;
    body_->setAngularVelocity(ToBt(w));
    body_->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!body_ || kinematic_) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        // Bullet gathers forces and integrates them over the step; an impulse changes the velocity
        // at once, divided by the mass.
        case ForceMode::Force: body_->applyCentralForce(f); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        // Mass-independent modes change the velocity directly, as one fixed step of it would.
        case ForceMode::Acceleration:
            // With a step of 0.02 s, an acceleration of 10 adds 0.2 to the velocity.
            body_->setLinearVelocity(body_->getLinearVelocity() + f * Time::kFixedDeltaTime);
            break;
        case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + f); break;
    }
    // Bullet does not move a sleeping body, so without this the change could go unseen.
    body_->activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!body_ || kinematic_) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::Acceleration:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * Time::kFixedDeltaTime);
            break;
        case ForceMode::VelocityChange: body_->setAngularVelocity(body_->getAngularVelocity() + t); break;
    }
    body_->activate(true);
}

Vec3 Rigidbody::Position() const {
    if (!body_) return transform().Position();
    const btTransform& t = body_->getWorldTransform();
    // Bullet's origin is the centre of mass, so the offset is turned into world axes and taken
    // off. Unrotated, a body at y 2 with offset y 0.5 gives y 1.5.
    return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * bodyOffset_;
}

Quat Rigidbody::Rotation() const {
    return body_ ? FromBt(body_->getWorldTransform().getRotation()) : transform().Rotation();
}

}  // namespace engine::physics
