#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/internal/BulletConvert.h"

namespace engine::physics {

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) const {
    return std::make_unique<btBoxShape>(ToBt(glm::abs(size * scale) * 0.5f));
}

}  // namespace engine::physics
