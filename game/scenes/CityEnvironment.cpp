#include "game/scenes/CityEnvironment.h"

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextureGen.h"
#include "game/scenes/EnvironmentLook.h"
#include "game/scenes/EnvironmentScenery.h"

namespace game {

using engine::GameObject;
using engine::Mat4;
using engine::Vec3;
namespace render = engine::render;

namespace {

constexpr float kCenterX = 40, kCenterZ = 250;
constexpr int kBlocks = 14;    // a side of the grid of blocks around the course
constexpr float kBlock = 46;   // metres from one block to the next
constexpr float kStreet = 12;  // between two towers

float Random(uint32_t i, uint32_t salt) {
    return static_cast<float>(render::TextureGen::Hash(i, salt, 0xc17) % 10000u) / 10000.0f;
}

// Every tower of the grid in one mesh: roofs from well under the decks to just under them near the
// course, taller further out so the skyline closes the view.
void Towers(render::Mesh& m) {
    auto box = render::Mesh::Box({1, 1, 1});
    for (int gx = 0; gx < kBlocks; ++gx)
        for (int gz = 0; gz < kBlocks; ++gz) {
            const auto i = static_cast<uint32_t>(gx * kBlocks + gz);
            const float x = kCenterX + (static_cast<float>(gx) - kBlocks / 2.0f) * kBlock;
            const float z = kCenterZ + (static_cast<float>(gz) - kBlocks / 2.0f) * kBlock * 1.4f;
            const float far = std::min(1.0f, std::abs(x - kCenterX) / 260.0f);
            const float roof = -30 + Random(i, 1) * 25 + far * Random(i, 2) * 100;
            const float height = roof - CityEnvironment::kStreetLevel;
            const float w = kBlock - kStreet - Random(i, 3) * 10, d = kBlock * 1.4f - kStreet - Random(i, 4) * 14;
            Mat4 t = glm::translate(Mat4(1.0f), {x, CityEnvironment::kStreetLevel + height / 2, z});
            m.Append(*box, glm::scale(t, {w, height, d}));
        }
    // Windows by the metre, whatever the tower's size.
    for (size_t v = 0; v < m.positions.size(); ++v) {
        const Vec3 p = m.positions[v], n = glm::abs(m.normals[v]);
        m.uvs[v] = n.y > 0.5f ? engine::Vec2(p.x, p.z) / 24.0f : engine::Vec2(n.x > 0.5f ? p.z : p.x, p.y) / 12.0f;
    }
}

}  // namespace

GameObject* CityEnvironment::Build(engine::World& world, const EnvironmentLook& look, GameObject* parent) {
    GameObject* root = MakeEnvironmentRoot(world, look, "City Environment", "Moon", parent);
    auto add = [&](const char* name, render::MeshPtr mesh, render::MaterialPtr material) {
        return AddScenery(world, root, name, std::move(mesh), std::move(material));
    };
    auto street = render::Material::Make(
        {1, 1, 1, 1}, render::TextureGen::Noise(64, {0.06f, 0.06f, 0.08f, 1}, {0.12f, 0.11f, 0.12f, 1}, 51, 8, 3));
    street->mainTextureScale = {60, 60};
    street->specular = 0.05f;
    add("Streets", render::Mesh::Plane(6000, 6000, 8), street)
        ->transform.SetPosition({kCenterX, kStreetLevel, kCenterZ});

    // Lit windows in rows; the towers are made when first drawn, so a headless run never makes them.
    auto windows = render::Material::Make(
        {1, 1, 1, 1}, render::TextureGen::Checker(64, 8, {0.95f, 0.78f, 0.42f, 1}, {0.08f, 0.09f, 0.14f, 1}));
    windows->emission = {0.45f, 0.36f, 0.18f};
    windows->specular = 0.3f;
    const float half = kBlocks / 2.0f * kBlock;
    render::Bounds bounds{{kCenterX - half, kStreetLevel, kCenterZ - half * 1.4f},
                          {kCenterX + half, 80, kCenterZ + half * 1.4f}};
    add("Towers", render::Mesh::Deferred(bounds, Towers), windows);
    return root;
}

}  // namespace game
