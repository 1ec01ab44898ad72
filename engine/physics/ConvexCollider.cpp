#include "engine/physics/ConvexCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/internal/BulletConvert.h"

namespace engine::physics {

std::unique_ptr<btCollisionShape> ConvexCollider::CreateShape(const Vec3& scale) const {
    if (points.size() < 4) {
        log::Get("Physics").warn("convex collider with {} points: needs at least 4, ignored", points.size());
        return nullptr;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vec3& p : points) hull->addPoint(ToBt(p * scale), false);
    hull->recalcLocalAabb();
    return hull;
}

}  // namespace engine::physics
