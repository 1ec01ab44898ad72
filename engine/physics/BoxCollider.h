#pragma once
#include "engine/physics/Collider.h"

namespace engine::physics {

// An axis-aligned box in the object's local space (full edge lengths, metres).
class BoxCollider : public Collider {
public:
    Vec3 size{1};

    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
};

}  // namespace engine::physics
