#pragma once
// Base of the collision shapes. A collider on an object with a Rigidbody becomes part of that body;
// without one it is static (moved only when the game moves its object). A trigger collider reports
// overlaps (OnTriggerEnter) and never pushes anything. Colliders follow their object's active flag.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionShape;

namespace engine::physics {

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0};  // offset of the shape's centre in the object's local space
    float friction = 0.8f;
    float restitution = 0.0f;

    // Call after changing a field at run time: the shape is rebuilt before the next step.
    void Refresh();
    void SetTrigger(bool trigger) {
        isTrigger = trigger;
        Refresh();
    }

    // Builds the Bullet shape at the object's scale, centred on its own origin (the physics places it
    // at `center`).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const = 0;
    // Triangle meshes cannot move: they are skipped on objects with a non-kinematic Rigidbody.
    virtual bool StaticOnly() const { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::physics
