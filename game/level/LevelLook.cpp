#include "game/level/LevelLook.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TextureGen.h"
#include "game/level/ActorModels.h"
#include "game/level/MeshDisabler.h"
#include "game/level/TrackPieces.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace render = engine::render;

namespace {

constexpr float kPi = 3.14159265f;

// Texture coordinates in metres (divided by `tile`), so repeats keep their size on any piece. Road
// kinds keep u across the deck's width so their lane lines stay at the edges.
void TileUvs(render::Mesh& m, const Vec3& size, float tile, bool acrossWidth) {
    // Each vertex is projected along the axis its normal leans to most, and ties go to the top
    // view, so a ramp of up to 45 degrees is textured from above like a deck. On an 8 m wide
    // asphalt deck, x from -4 to 4 gives u from 0 to 1, while 24 m of length at 12 m per repeat
    // gives two repeats. Normals and uvs must have an entry for each position, and a road's size.x
    // must not be zero.
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const Vec3 p = m.positions[i], n = glm::abs(m.normals[i]);
        Vec2 uv;
        if (n.y >= n.x && n.y >= n.z) uv = {acrossWidth ? p.x / size.x + 0.5f : p.x / tile, p.z / tile};
        else if (n.x >= n.z) uv = {p.z / tile, p.y / tile};
        else uv = {p.x / tile, p.y / tile};
        m.uvs[i] = uv;
    }
    m.MarkChanged();
}

// Ten points, 36 degrees apart, alternate between the outer and inner radius, which makes five
// tips. The first lies straight up at (0, outer); the next, for an inner radius of 0.32, is near
// (0.19, 0.26). The order is clockwise, as in the goal arrow's outline.
std::vector<Vec2> StarOutline(float outer, float inner) {
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * kPi / 5, r = i % 2 ? inner : outer;
        star.push_back({r * std::sin(a), r * std::cos(a)});
    }
    return star;
}

// Without a texture the material is plain `color`. Textured kinds pass white, which leaves the
// colours to the texture.
render::MaterialPtr Make(const char* name, const Vec4& color, render::TexturePtr texture = nullptr,
                         float specular = 0.2f) {
    auto m = render::Material::Make(color, std::move(texture));
    m->name = name;
    m->specular = specular;
    return m;
}

}  // namespace

// Scaled by the frame's time, so the speed does not depend on the frame rate: at 120 degrees per
// second a frame of 0.02 s turns 2.4 degrees.
void Spin::Update() { transform().Rotate({0, degreesPerSecond * world().time.DeltaTime(), 0}); }

LevelLook::LevelLook() {
    using TG = render::TextureGen;
    render::AsphaltDesc road;
    materials_["asphalt"] = Make("Asphalt", {1, 1, 1, 1}, TG::Asphalt(road), 0.15f);
    tile_["asphalt"] = 12;
    render::AsphaltDesc bridge;
    bridge.lanes = 1;
    bridge.baseColor = {0.42f, 0.36f, 0.32f, 1};
    bridge.edgeColor = {0.95f, 0.95f, 0.95f, 1};
    bridge.seed = 7;
    materials_["bridge"] = Make("Bridge", {1, 1, 1, 1}, TG::Asphalt(bridge), 0.15f);
    tile_["bridge"] = 8;
    // Chevron-like bands across ramps and hazards, so they read without colour alone.
    materials_["kicker"] =
        Make("Kicker", {1, 1, 1, 1}, TG::Stripes(64, 4, {0.99f, 0.76f, 0.08f, 1}, {0.13f, 0.13f, 0.15f, 1}, false));
    tile_["kicker"] = 4;
    materials_["pillar"] =
        Make("Pillar", {1, 1, 1, 1}, TG::Noise(64, {0.62f, 0.64f, 0.68f, 1}, {0.78f, 0.79f, 0.82f, 1}, 3, 4, 3), 0.1f);
    tile_["pillar"] = 6;
    materials_["barrier"] =
        Make("Barrier", {1, 1, 1, 1}, TG::Stripes(64, 2, {0.92f, 0.12f, 0.12f, 1}, {0.97f, 0.97f, 0.97f, 1}));
    tile_["barrier"] = 2;
    // Mid grey with a wide spread: sun and sky light together add about half again to a deck facing
    // up, and a lighter albedo burns to flat white in the sea's midday sun.
    materials_["concrete"] = Make("Concrete", {1, 1, 1, 1},
                                  TG::Noise(64, {0.44f, 0.45f, 0.47f, 1}, {0.64f, 0.64f, 0.65f, 1}, 5, 8, 3), 0.1f);
    tile_["concrete"] = 5;
    materials_["checker"] = Make("Checker", {1, 1, 1, 1}, TG::Checker(64, 4, {1, 1, 1, 1}, {0.06f, 0.06f, 0.07f, 1}));
    tile_["checker"] = 1.5f;
    auto hazard =
        Make("Hazard", {1, 1, 1, 1}, TG::Stripes(64, 3, {1.0f, 0.62f, 0.05f, 1}, {0.1f, 0.1f, 0.12f, 1}, true));
    hazard->emission = {0.35f, 0.2f, 0.02f};  // beacons stay readable in mist
    materials_["hazard"] = hazard;
    tile_["hazard"] = 3;
    materials_["grass"] =
        Make("Grass", {1, 1, 1, 1}, TG::Noise(64, {0.30f, 0.56f, 0.24f, 1}, {0.44f, 0.70f, 0.30f, 1}, 11), 0.05f);
    tile_["grass"] = 8;
    materials_["rock"] =
        Make("Rock", {1, 1, 1, 1}, TG::Noise(64, {0.55f, 0.36f, 0.26f, 1}, {0.74f, 0.52f, 0.36f, 1}, 13), 0.05f);
    tile_["rock"] = 8;
    materials_["water"] =
        Make("Water", {1, 1, 1, 1}, TG::Noise(64, {0.10f, 0.38f, 0.62f, 1}, {0.22f, 0.56f, 0.80f, 1}, 17), 0.9f);
    tile_["water"] = 10;

    // Sawn boards: grain along the plank.
    materials_["wood"] =
        Make("Wood", {1, 1, 1, 1}, TG::Stripes(64, 6, {0.55f, 0.36f, 0.2f, 1}, {0.66f, 0.45f, 0.26f, 1}, true), 0.1f);
    tile_["wood"] = 2;
    // Bands across the pad, lit so a pad reads as a pad at night and in mist too.
    auto boost = Make("Boost", {1, 1, 1, 1}, TG::Stripes(64, 3, {0.1f, 0.9f, 1.0f, 1}, {0.05f, 0.2f, 0.35f, 1}, false));
    boost->emission = {0.05f, 0.45f, 0.55f};
    materials_["boost"] = boost;
    tile_["boost"] = 2;
    // The city: tar-paper roofs, and tower walls whose windows glow.
    materials_["roof"] =
        Make("Roof", {1, 1, 1, 1}, TG::Noise(64, {0.2f, 0.21f, 0.24f, 1}, {0.3f, 0.31f, 0.34f, 1}, 19, 8, 3), 0.1f);
    tile_["roof"] = 6;
    auto tower =
        Make("Tower", {1, 1, 1, 1}, TG::Checker(64, 8, {0.98f, 0.82f, 0.45f, 1}, {0.1f, 0.12f, 0.18f, 1}), 0.3f);
    tower->emission = {0.35f, 0.28f, 0.14f};
    materials_["tower"] = tower;
    tile_["tower"] = 3;

    star_ = Make("Star", {1.0f, 0.82f, 0.15f, 1}, nullptr, 0.9f);
    star_->emission = {0.55f, 0.42f, 0.05f};
    beacon_ = Make("Beacon", {0.3f, 1.0f, 0.55f, 0.75f});
    beacon_->unlit = true;
    beacon_->transparent = true;
    park_ = Make("Park Zone", {1, 1, 1, 0.85f},
                 TG::Stripes(64, 4, {0.15f, 0.45f, 0.95f, 1}, {0.95f, 0.95f, 1.0f, 1}, true));
    park_->transparent = true;
    vehicleCabin_ = Make("Target Glass", {0.16f, 0.2f, 0.28f, 1}, nullptr, 0.9f);
    tyre_ = Make("Tyre", {0.07f, 0.07f, 0.08f, 1}, nullptr, 0.05f);
    marker_ = Make("Marker", {1.0f, 0.3f, 0.9f, 0.35f});
    marker_->unlit = true;
    marker_->transparent = true;
    water_ = TG::Water(128, {0.05f, 0.30f, 0.52f, 1}, {0.14f, 0.52f, 0.72f, 1}, 41);
    clouds_ = TG::Clouds(128, 43, 0.55f);
}

const render::MaterialPtr& LevelLook::Material(const std::string& kind) const {
    auto it = materials_.find(kind);
    return it != materials_.end() ? it->second : materials_.at("concrete");
}

void LevelLook::Decorate(engine::World& world, GameObject& o, const LevelItem& item) {
    auto add = [&](GameObject& on, render::MeshPtr mesh, render::MaterialPtr material) {
        on.AddComponent<render::MeshRenderer>(std::move(mesh), std::move(material));
    };
    auto child = [&](const char* name, const Vec3& at = Vec3(0), const Vec3& euler = Vec3(0)) -> GameObject& {
        GameObject* c = world.CreateObject(name, &o);
        c->transform.SetLocalPosition(at);
        c->transform.SetLocalEulerAngles(euler);
        return *c;
    };
    switch (item.part) {
        case LevelPart::Piece: {
            const std::string kind = materials_.count(item.material) ? item.material : "concrete";
            const bool road = kind == "asphalt" || kind == "bridge";
            render::MeshPtr mesh = TrackPieces::Surface(item);
            if (mesh && (item.shape == "loop" || item.shape == "bank" || item.shape == "halfpipe")) {
                // Texture coordinates come in metres: across the road, then along it.
                for (Vec2& uv : mesh->uvs)
                    uv = {road ? uv.x / item.width : uv.x / tile_.at(kind), uv.y / tile_.at(kind)};
                mesh->MarkChanged();
            } else {
                if (!mesh) mesh = item.wedge ? render::Mesh::Wedge(item.size) : render::Mesh::Box(item.size);
                TileUvs(*mesh, item.size, tile_.at(kind), road);
            }
            render::MaterialPtr material = Material(kind);
            if (item.color) {
                auto tinted = std::make_shared<render::Material>(*material);
                tinted->color = item.color->ToVec4();
                material = tinted;
            }
            add(o, mesh, material);
            break;
        }
        case LevelPart::Star: {
            GameObject& s = child("Star Shape");
            add(s, render::Mesh::Extrude(StarOutline(0.75f, 0.32f), 0.28f), star_);
            s.AddComponent<Spin>()->degreesPerSecond = 120;
            break;
        }
        case LevelPart::Trigger:
            if (item.tag == "Park") {
                add(child("Park Marking", {0, -item.size.y / 2 + 0.03f, 0}),
                    render::Mesh::Box({item.size.x, 0.04f, item.size.z}), park_);
                break;
            }
            [[fallthrough]];
        case LevelPart::CameraEffectVolume:
            // The volume as the designer sees it while building; hidden when the level plays.
            add(o, render::Mesh::Box(item.size), marker_);
            o.AddComponent<MeshDisabler>();
            break;
        case LevelPart::BirdWaypoint: add(o, render::Mesh::Sphere(item.size.x * 0.5f, 10, 6), marker_); break;
        case LevelPart::Helicopter: ActorModels::Helicopter(world, o); break;
        case LevelPart::Bird:
            ActorModels::Bird(world, o, item.color ? item.color->ToVec4() : Vec4(0.3f, 0.3f, 0.35f, 1));
            break;
        case LevelPart::Sign:
            ActorModels::Sign(world, o, item.color ? item.color->ToVec4() : Vec4(0.12f, 0.5f, 0.95f, 1));
            break;
        case LevelPart::Scroll: {
            const bool clouds = item.material == "clouds";
            const Vec4 tint = item.color ? item.color->ToVec4() : Vec4(1);
            auto m = render::Material::Make(tint, clouds ? clouds_ : water_);
            m->name = clouds ? "Drifting Clouds" : "Flowing Water";
            // Square repeats whatever the surface's shape.
            m->mainTextureScale = {item.tiles, item.tiles * item.size.z / item.size.x};
            m->unlit = clouds;
            m->transparent = clouds || tint.a < 1;
            m->specular = clouds ? 0 : 0.8f;
            m->shininess = 50;
            auto* r = o.AddComponent<render::MeshRenderer>(render::Mesh::Plane(item.size.x, item.size.z, 4), m);
            r->castShadows = false;
            break;
        }
        case LevelPart::LevelTarget: {
            // A green arrow pointing down at the goal, turning slowly.
            GameObject& a = child("Goal Arrow", {0, 2.5f, 0});
            add(a,
                render::Mesh::Extrude(
                    {{-0.5f, 1.6f}, {0.5f, 1.6f}, {0.5f, 0.6f}, {1.1f, 0.6f}, {0, -0.6f}, {-1.1f, 0.6f}, {-0.5f, 0.6f}},
                    0.3f),
                beacon_);
            a.AddComponent<Spin>()->degreesPerSecond = 60;
            break;
        }
        case LevelPart::FinishEffectPoint: {
            auto* confetti = o.AddComponent<render::ParticleEmitter>();
            confetti->burstCount = 120;
            confetti->emissionRate = 40;
            confetti->speed = {6, 12};
            break;
        }
        case LevelPart::GetDownVehicle: {
            const Vec3 s = item.size;
            auto paint =
                Make("Target Body", item.color ? item.color->ToVec4() : Vec4(0.9f, 0.5f, 0.1f, 1), nullptr, 0.6f);
            add(child("Body", {0, -s.y * 0.15f, 0}), render::Mesh::Box({s.x, s.y * 0.7f, s.z}), paint);
            add(child("Cabin", {0, s.y * 0.35f, -s.z * 0.08f}),
                render::Mesh::Box({s.x * 0.82f, s.y * 0.36f, s.z * 0.5f}), vehicleCabin_);
            for (float x : {-1.0f, 1.0f})
                for (float z : {-1.0f, 1.0f})
                    add(child("Wheel", {x * s.x * 0.45f, -s.y * 0.42f, z * s.z * 0.32f}, {0, 0, 90}),
                        render::Mesh::Cylinder(s.y * 0.2f, 0.3f, 12), tyre_);
            break;
        }
        default: break;
    }
}

// Copies of the hook share one look through the shared pointer, but the world is held by reference
// and must outlive them. Each call builds a new look with all its textures, so one hook should
// serve a whole level.
std::function<void(GameObject&, const LevelItem&)> LevelLook::Decorator(engine::World& world) {
    auto look = std::make_shared<LevelLook>();
    return [look, &world](GameObject& o, const LevelItem& item) { look->Decorate(world, o, item); };
}

}  // namespace game
