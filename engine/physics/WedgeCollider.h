#pragma once
#include "engine/physics/Collider.h"

namespace engine::physics {

// A ramp: a box of `size` whose top face slopes from the bottom at local −z/2 up to full height at
// +z/2, so a car driving along +Z climbs it. The sloped face is the only top face.
class WedgeCollider : public Collider {
public:
    Vec3 size{4, 1, 8};

    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
};

}  // namespace engine::physics
