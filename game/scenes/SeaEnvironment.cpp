#include "game/scenes/SeaEnvironment.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/TerrainMesh.h"
#include "engine/render/TextureGen.h"
#include "game/level/MaterialOffSet.h"
#include "game/scenes/EnvironmentLook.h"
#include "game/scenes/EnvironmentScenery.h"
#include "game/scenes/Landscape.h"

namespace game {

using engine::GameObject;
using engine::Mat4;
using engine::Vec3;
using engine::Vec4;
namespace render = engine::render;

namespace {

// The levels run along +Z from the origin; the backdrop is centred on their middle.
constexpr float kCenterX = 40, kCenterZ = 300;

// Gives 0 to 0.9999 in steps of 0.0001. Each varied property passes a salt of its own, so an
// island's size, say, is not tied to its distance; reusing a salt with the same index would link
// the two.
float Random(uint32_t i, uint32_t salt) {
    return static_cast<float>(render::TextureGen::Hash(i, salt, 0x5ea) % 10000u) / 10000.0f;
}

// A point is scaled first, then turned about the vertical by yaw degrees, then moved, so the scale
// acts along the mesh's own axes.
Mat4 At(const Vec3& p, const Vec3& scale, float yaw = 0) {
    return glm::scale(glm::rotate(glm::translate(Mat4(1.0f), p), glm::radians(yaw), Vec3(0, 1, 0)), scale);
}

constexpr uint32_t kIslands = 24;

}  // namespace

GameObject* SeaEnvironment::Build(engine::World& world, const EnvironmentLook& look, GameObject* parent) {
    GameObject* root = MakeEnvironmentRoot(world, look, "Sea Environment", "Sun", parent);
    auto add = [&](const char* name, render::MeshPtr mesh, render::MaterialPtr material) {
        return AddScenery(world, root, name, std::move(mesh), std::move(material));
    };

    // The sea: rippled blue, glossy, drifting slowly, big enough that its edge is always lost in the haze.
    auto sea =
        render::Material::Make({1, 1, 1, 1}, render::TextureGen::Water(128, look.waterDeep, look.waterShallow, 21, 8));
    sea->mainTextureScale = {look.waterRepeats, look.waterRepeats};
    sea->specular = look.waterSpecular;
    sea->shininess = look.waterShininess;
    GameObject* seaObj = add("Sea", render::Mesh::Plane(8000, 8000, 8), sea);
    seaObj->transform.SetPosition({kCenterX, kSeaLevel, kCenterZ});
    auto* drift = seaObj->AddComponent<MaterialOffSet>();
    drift->ScrollSpeed = look.waterScrollSpeed;
    drift->axis = OffSetAxis::y;

    // Islands around the course, each in three versions for the detail switch ("High n", "Medium n",
    // "Low n"): hills on sandy shores, with rock at their tops. A few stand close to the decks.
    auto ground = render::Material::Make(
        {1, 1, 1, 1}, render::TextureGen::Noise(64, {0.80f, 0.80f, 0.80f, 1}, {1, 1, 1, 1}, 23, 6, 3));
    ground->mainTextureScale = {12, 12};
    ground->specular = 0.05f;
    for (uint32_t i = 0; i < kIslands; ++i) {
        const bool near = i < 6;
        const float a = static_cast<float>(i) / static_cast<float>(near ? 6 : kIslands - 6) * 6.2831853f +
                        Random(i, 1) * 0.25f + (near ? 0.4f : 0.0f);
        const float r = near ? 230 + Random(i, 2) * 120 : 420 + Random(i, 2) * 1100;
        render::TerrainDesc desc;
        desc.seed = 100 + i;
        const float size = near ? 70 + Random(i, 3) * 60 : 90 + Random(i, 3) * 220;
        desc.size = {size, size * (0.7f + Random(i, 5) * 0.5f)};
        desc.height = size * (0.25f + Random(i, 4) * 0.35f);
        desc.bands = {{0, {0.93f, 0.86f, 0.64f, 1}},
                      {0.1f, {0.33f, 0.60f, 0.26f, 1}},
                      {0.45f, {0.25f, 0.49f, 0.22f, 1}},
                      {0.78f, {0.55f, 0.52f, 0.46f, 1}}};
        const Vec3 at{kCenterX + std::sin(a) * r * (near ? 0.6f : 1.0f), kSeaLevel, kCenterZ + std::cos(a) * r};
        AddLandscape(world, root, i, desc, at, a * 57.3f, ground);
    }

    // Clouds drifting well below the decks: they say how high the track is.
    auto cloud = render::Material::Make({1, 1, 1, 0.82f});
    cloud->transparent = true;
    cloud->unlit = true;
    auto clouds = std::make_shared<render::Mesh>();
    auto puff = render::Mesh::Sphere(1, 12, 6);
    for (uint32_t i = 0; i < 16; ++i) {
        const Vec3 c{kCenterX - 260 + Random(i, 7) * 520, -45 - Random(i, 8) * 30, kCenterZ - 400 + Random(i, 9) * 800};
        for (uint32_t k = 0; k < 4; ++k) {
            const Vec3 off{(Random(i * 4 + k, 10) - 0.5f) * 40, Random(i * 4 + k, 11) * 4,
                           (Random(i * 4 + k, 12) - 0.5f) * 24};
            const float s = 10 + Random(i * 4 + k, 13) * 12;
            clouds->Append(*puff, At(c + off, {s * 1.6f, s * 0.45f, s}));
        }
    }
    add("Clouds", clouds, cloud);
    return root;
}

}  // namespace game
