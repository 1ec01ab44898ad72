/*
 * Keeps enabled lights in the world's RenderRegistry and takes the front of its light list as the
 * main one, or null when it is empty.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace engine::render {

Vec3 Light::Direction() const { return glm::normalize(transform().Forward()); }

void Light::OnEnable() { RenderRegistry::Of(world()).Add(this); }

void Light::OnDisable() {
    // With no registry there is nothing to leave.
    if (auto* r = RenderRegistry::Find(world())) r->Remove(this);
}

Light* Light::Main(World& world) {
    const std::vector<Light*> lights = RenderRegistry::Of(world).All<Light>();
    return lights.empty() ? nullptr : lights.front();
}

}  // namespace engine::render
