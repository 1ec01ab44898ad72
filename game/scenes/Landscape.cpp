/*
 * Makes three sibling objects at the same pose from one terrain description, differing in name and
 * cell count; choosing between them is left to the TerrainLOD on each.
 */
#include "game/scenes/Landscape.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/TerrainLOD.h"

namespace game {

namespace render = engine::render;

void AddLandscape(engine::World& world, engine::GameObject* parent, uint32_t group, const render::TerrainDesc& desc,
                  const engine::Vec3& at, float yawDegrees, const render::MaterialPtr& material) {
    const struct {
        const char* prefix;
        int cells;
    } versions[] = {
        {"High ", LandscapeCells::kHigh}, {"Medium ", LandscapeCells::kMedium}, {"Low ", LandscapeCells::kLow}};
    // Group 3 gives "High 3" with 56 cells, "Medium 3" with 22 and "Low 3" with 8, all handed the
    // same material.
    for (const auto& v : versions) {
        engine::GameObject* o = world.CreateObject(v.prefix + std::to_string(group), parent);
        o->transform.SetPosition(at);
        o->transform.SetEulerAngles({0, yawDegrees, 0});
        auto* r = o->AddComponent<render::MeshRenderer>(render::TerrainMesh::Deferred(desc, v.cells), material);
        r->castShadows = false;
        o->AddComponent<TerrainLOD>();
    }
}

}  // namespace game
