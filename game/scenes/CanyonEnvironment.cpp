#include "game/scenes/CanyonEnvironment.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureGen.h"

namespace game {

using engine::GameObject;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace render = engine::render;

namespace {

constexpr float kCenterX = 40, kCenterZ = 300;

float Random(uint32_t i, uint32_t salt) {
    return static_cast<float>(render::TextureGen::Hash(i, salt, 0xca7) % 10000u) / 10000.0f;
}

// A mesa: an irregular outline pushed up from the floor, flat on top.
render::MeshPtr Mesa(uint32_t seed, int corners) {
    std::vector<Vec2> outline;
    for (int k = 0; k < corners; ++k) {
        const float a = static_cast<float>(k) / static_cast<float>(corners) * 6.2831853f;
        const float r = 0.7f + 0.3f * Random(seed * 16 + static_cast<uint32_t>(k), 3);
        outline.push_back({std::sin(a) * r, std::cos(a) * r});
    }
    return render::Mesh::Extrude(outline, 1);
}

}  // namespace

GameObject* CanyonEnvironment::Build(engine::World& world, GameObject* parent) {
    auto& settings = render::RenderSettings::Of(world);
    auto sky = std::make_shared<render::SkyMaterial>();
    sky->topColor = {0.20f, 0.20f, 0.46f, 1};
    sky->horizonColor = {0.98f, 0.64f, 0.42f, 1};
    sky->bottomColor = {0.52f, 0.30f, 0.26f, 1};
    sky->sunColor = {1.0f, 0.78f, 0.50f, 1};
    sky->sunSize = 0.06f;
    sky->horizonSharpness = 2.8f;
    settings.skybox = sky;
    settings.fog = true;
    settings.fogColor = sky->horizonColor;
    settings.fogMode = render::FogMode::Exponential;
    settings.fogDensity = 0.0022f;
    settings.ambientLight = {0.58f, 0.46f, 0.50f};
    settings.groundAmbientShare = 0.5f;

    GameObject* root = world.CreateObject("Canyon Environment", parent);
    GameObject* sun = world.CreateObject("Sun", root);
    sun->transform.SetEulerAngles({24, 60, 0});  // low, from behind the start's left
    auto* light = sun->AddComponent<render::Light>();
    light->color = {1.0f, 0.80f, 0.60f};
    light->intensity = 1.1f;

    auto add = [&](const char* name, render::MeshPtr mesh, render::MaterialPtr material) {
        GameObject* o = world.CreateObject(name, root);
        auto* r = o->AddComponent<render::MeshRenderer>(std::move(mesh), std::move(material));
        r->castShadows = false;
        return o;
    };

    auto sand = render::Material::Make(
        {1, 1, 1, 1}, render::TextureGen::Noise(128, {0.70f, 0.46f, 0.30f, 1}, {0.84f, 0.60f, 0.40f, 1}, 31, 12, 4));
    sand->mainTextureScale = {50, 50};
    sand->specular = 0.02f;
    add("Canyon Floor", render::Mesh::Plane(8000, 8000, 8), sand)
        ->transform.SetPosition({kCenterX, kFloorLevel, kCenterZ});

    // A river winding along the canyon floor, under the course.
    auto river = render::Material::Make({0.22f, 0.46f, 0.58f, 1});
    river->specular = 0.9f;
    river->shininess = 60;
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
    add("River", water, river);

    // Banded rock: horizontal strata run round the mesas' sides.
    auto rock = render::Material::Make(
        {1, 1, 1, 1}, render::TextureGen::Stripes(64, 5, {0.72f, 0.34f, 0.22f, 1}, {0.86f, 0.52f, 0.32f, 1}, false));
    rock->specular = 0.04f;
    auto mesas = std::make_shared<render::Mesh>();
    for (uint32_t i = 0; i < 34; ++i) {
        const float a = static_cast<float>(i) / 34 * 6.2831853f + Random(i, 1) * 0.2f;
        // Near ones stand clear of the course; far ones make the skyline.
        const float r = (i % 3 == 0 ? 260 : 480) + Random(i, 2) * 900;
        const float width = 50 + Random(i, 4) * 130;
        const float height = 40 + Random(i, 5) * (i % 4 == 0 ? 140 : 80);
        const Vec3 base{kCenterX + std::sin(a) * r * 1.3f, kFloorLevel, kCenterZ + std::cos(a) * r};
        // Extrude builds along Z: stand it up (Z to Y) and stretch to the mesa's size.
        Mat4 t = glm::translate(Mat4(1.0f), base + Vec3(0, height / 2, 0));
        t = glm::rotate(t, Random(i, 6) * 6.28f, Vec3(0, 1, 0));
        t = glm::scale(t, {width, height, width * (0.6f + Random(i, 7) * 0.6f)});
        t = glm::rotate(t, -1.5707963f, Vec3(1, 0, 0));
        mesas->Append(*Mesa(i, 9), t);
    }
    add("Mesas", mesas, rock);
    return root;
}

}  // namespace game
