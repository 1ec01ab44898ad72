#include "engine/physics/internal/ExactRayCallback.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

bool ExactRayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!Accept(*object)) return false;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;

    // Slab test in the box's own frame. A ray that starts inside misses, as Bullet's do.
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    const btTransform inv = object->getWorldTransform().inverse();
    const btVector3 from = inv * m_rayFromWorld;
    const btVector3 d = inv * m_rayToWorld - from;
    btScalar enter = -1, exit = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < btScalar(1e-9)) {
            if (from[i] < -half[i] || from[i] > half[i]) return false;
            continue;
        }
        btScalar t1 = (-half[i] - from[i]) / d[i], t2 = (half[i] - from[i]) / d[i];
        btScalar s = -1;  // entering through the negative face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > enter) {
            enter = t1;
            axis = i;
            sign = s;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    if (axis < 0 || enter < 0 || enter > 1 || enter >= m_closestHitFraction) return false;
    btVector3 localNormal(0, 0, 0);
    localNormal[axis] = sign;
    auto* self = const_cast<ExactRayCallback*>(this);
    self->m_closestHitFraction = enter;
    self->m_collisionObject = object;
    self->m_hitNormalWorld = object->getWorldTransform().getBasis() * localNormal;
    self->m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, enter);
    return false;  // answered here: Bullet need not cast against it
}

}  // namespace engine::physics
