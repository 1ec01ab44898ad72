#include "engine/render/RenderRegistry.h"

#include "engine/core/World.h"

namespace engine::render {

RenderRegistry& RenderRegistry::Of(World& world) {
    if (auto* r = world.GetSystem<RenderRegistry>()) return *r;
    return world.AddSystem<RenderRegistry>();
}

RenderRegistry* RenderRegistry::Find(World& world) { return world.GetSystem<RenderRegistry>(); }

}  // namespace engine::render
