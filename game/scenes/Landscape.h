#pragma once
// A piece of large scenery for the detail switch: one seeded terrain description built at three
// resolutions as the objects "High n", "Medium n" and "Low n", each carrying a TerrainLOD. Each version
// is made when it is first drawn: most islands are only ever seen far off, and a headless run sees none.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/TerrainMesh.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

struct LandscapeCells {
    static constexpr int kHigh = 56, kMedium = 22, kLow = 8;
};

void AddLandscape(engine::World& world, engine::GameObject* parent, uint32_t group,
                  const engine::render::TerrainDesc& desc, const engine::Vec3& at, float yawDegrees,
                  const engine::render::MaterialPtr& material);

}  // namespace game
