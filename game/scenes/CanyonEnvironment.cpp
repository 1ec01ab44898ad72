#include "game/scenes/CanyonEnvironment.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextureGen.h"
#include "game/level/MaterialOffSet.h"
#include "game/scenes/EnvironmentLook.h"
#include "game/scenes/EnvironmentScenery.h"
#include "game/scenes/Landscape.h"

namespace game {

using engine::GameObject;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace render = engine::render;

namespace {

// Moving this point shifts the floor, the river's middle line and the mesa ring sideways together;
// the river's z range is fixed separately.
constexpr float kCenterX = 40, kCenterZ = 300;

// Gives a repeatable value from 0 to 0.9999 in steps of 0.0001. The salt separates the properties
// of one mesa: sharing a salt between width and height, for instance, would make wide mesas always
// tall.
float Random(uint32_t i, uint32_t salt) {
    return static_cast<float>(render::TextureGen::Hash(i, salt, 0xca7) % 10000u) / 10000.0f;
}

}  // namespace

GameObject* CanyonEnvironment::Build(engine::World& world, const EnvironmentLook& look, GameObject* parent) {
    GameObject* root = MakeEnvironmentRoot(world, look, "Canyon Environment", "Sun", parent);
    auto add = [&](const char* name, render::MeshPtr mesh, render::MaterialPtr material) {
        return AddScenery(world, root, name, std::move(mesh), std::move(material));
    };

    auto sand = render::Material::Make(
        {1, 1, 1, 1}, render::TextureGen::Noise(128, {0.70f, 0.46f, 0.30f, 1}, {0.84f, 0.60f, 0.40f, 1}, 31, 12, 4));
    sand->mainTextureScale = {50, 50};
    sand->specular = 0.02f;
    add("Canyon Floor", render::Mesh::Plane(8000, 8000, 8), sand)
        ->transform.SetPosition({kCenterX, kFloorLevel, kCenterZ});

    // A river winding along the canyon floor, under the course, flowing.
    auto river =
        render::Material::Make({1, 1, 1, 1}, render::TextureGen::Water(64, look.waterDeep, look.waterShallow, 33, 4));
    river->mainTextureScale = {look.waterRepeats, look.waterRepeats};
    river->specular = look.waterSpecular;
    river->shininess = look.waterShininess;
    auto water = std::make_shared<render::Mesh>();
    auto strip = render::Mesh::Plane(1, 1);
    for (int i = 0; i < 24; ++i) {
        const float z = -900 + static_cast<float>(i) * 100;
        const float x = kCenterX + 60 * std::sin(z * 0.004f);
        const float next = kCenterX + 60 * std::sin((z + 100) * 0.004f);
        const float yaw = std::atan2(next - x, 100.0f);
        water->Append(*strip,
                      glm::scale(glm::rotate(glm::translate(Mat4(1.0f), {(x + next) / 2, kFloorLevel + 0.3f, z + 50}),
                                             yaw, Vec3(0, 1, 0)),
                                 {34, 1, 104}));
    }
    auto* flow = add("River", water, river)->AddComponent<MaterialOffSet>();
    flow->ScrollSpeed = look.waterScrollSpeed;
    flow->axis = OffSetAxis::y;

    // Banded mesas, each in three versions for the detail switch ("High n", "Medium n", "Low n"): strata
    // in the vertex colours run round their cliffs. Near ones stand clear of the course; far ones make
    // the skyline.
    auto rock = render::Material::Make({1, 1, 1, 1},
                                       render::TextureGen::Noise(64, {0.82f, 0.80f, 0.80f, 1}, {1, 1, 1, 1}, 37, 8, 3));
    rock->mainTextureScale = {10, 10};
    rock->specular = 0.04f;
    const Vec4 strata[] = {
        {0.70f, 0.33f, 0.21f, 1}, {0.86f, 0.53f, 0.33f, 1}, {0.78f, 0.42f, 0.26f, 1}, {0.92f, 0.66f, 0.44f, 1}};
    for (uint32_t i = 0; i < 34; ++i) {
        const float a = static_cast<float>(i) / 34 * 6.2831853f + Random(i, 1) * 0.2f;
        const float r = (i % 3 == 0 ? 230 : 480) + Random(i, 2) * 900;
        const float width = 50 + Random(i, 4) * 130;
        const float height = 40 + Random(i, 5) * (i % 4 == 0 ? 140 : 80);
        render::TerrainDesc desc;
        desc.seed = 300 + i;
        desc.profile = render::TerrainDesc::Profile::Mesa;
        desc.size = {width, width * (0.6f + Random(i, 7) * 0.6f)};
        desc.height = height;
        desc.skirt = 4;
        desc.bands.clear();
        for (int b = 0; b < 7; ++b)
            desc.bands.push_back({static_cast<float>(b) / 7.0f, strata[(static_cast<uint32_t>(b) + i) % 4]});
        const Vec3 base{kCenterX + std::sin(a) * r * 1.3f, kFloorLevel, kCenterZ + std::cos(a) * r};
        AddLandscape(world, root, i, desc, base, Random(i, 6) * 360, rock);
    }
    return root;
}

}  // namespace game
