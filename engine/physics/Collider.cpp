#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

void Collider::Refresh() { PhysicsWorld::Of(world()).MarkDirty(gameObject()); }

void Collider::OnEnable() { PhysicsWorld::Of(world()).MarkDirty(gameObject()); }

void Collider::OnDisable() { PhysicsWorld::Of(world()).Detach(gameObject()); }

}  // namespace engine::physics
