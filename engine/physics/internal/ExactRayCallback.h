#pragma once
// Closest-hit ray callback that intersects box shapes exactly. Bullet's convex ray casts are
// centimetres off on long boxes (and its GJK variant misses now and then), which a car's springs turn
// into a shake: track decks are boxes, so boxes get an analytic slab test here and everything else
// goes through Bullet. Internal to the physics and the vehicle.
#include <btBulletCollisionCommon.h>

namespace engine::physics {

class ExactRayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    ExactRayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}

    // Whether the ray may hit this object at all.
    virtual bool Accept(const btCollisionObject& object) const = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override;
};

}  // namespace engine::physics
