/*
 * Both lookups ask the world for its registry; enabling an emitter insists on one through Of,
 * while disabling uses Find and tolerates its absence.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/core/Assert.h"
#include "engine/core/World.h"

namespace engine::render {

RenderRegistry& RenderRegistry::Of(World& world) {
    RenderRegistry* r = world.GetSystem<RenderRegistry>();
    SKY_ASSERT(r, "renderers, cameras and lights need world.AddSystem<render::RenderRegistry>() first");
    return *r;
}

RenderRegistry* RenderRegistry::Find(World& world) { return world.GetSystem<RenderRegistry>(); }

}  // namespace engine::render
