#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine::physics {

// A static triangle mesh (track pieces of any shape): vertices in the object's local space and three
// indices per triangle. It never moves with physics; moving its object by hand is allowed.
class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;

    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    bool StaticOnly() const override { return true; }
};

}  // namespace engine::physics
