#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace engine::physics {

// The convex hull of a point cloud in the object's local space; usable on moving bodies.
class ConvexCollider : public Collider {
public:
    std::vector<Vec3> points;

    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
};

}  // namespace engine::physics
