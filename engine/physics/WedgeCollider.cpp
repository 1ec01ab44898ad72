#include "engine/physics/WedgeCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/internal/BulletConvert.h"

namespace engine::physics {

std::unique_ptr<btCollisionShape> WedgeCollider::CreateShape(const Vec3& scale) const {
    // abs keeps the half extents positive under a mirroring scale.
    const Vec3 h = glm::abs(size * scale) * 0.5f;
    auto hull = std::make_unique<btConvexHullShape>();
    const Vec3 corners[] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, h.z},
                            {h.x, -h.y, h.z},   {-h.x, h.y, h.z},  {h.x, h.y, h.z}};
    // false puts off the bounds update, done once after the loop.
    for (const Vec3& c : corners) hull->addPoint(ToBt(c), false);
    hull->recalcLocalAabb();
    return hull;
}

}  // namespace engine::physics
