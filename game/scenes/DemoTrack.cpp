#include "game/scenes/DemoTrack.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureGen.h"

namespace game {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
namespace render = engine::render;

namespace {

// One set of shared materials per build, so pieces that look alike batch together.
struct Look {
    render::MaterialPtr deck, bridge, ramp, pillar, finish, body, cabin, tyre, rim, headlight, taillight, trim;

    Look() {
        deck = render::Material::Make({1, 1, 1, 1}, render::TextureGen::Asphalt());
        deck->mainTextureScale = {1, 8};
        bridge = render::Material::Make({1, 0.85f, 0.7f, 1}, render::TextureGen::Asphalt());
        bridge->mainTextureScale = {1, 6};
        // Chevron-like stripes mark the kicker, so it reads without colour alone.
        ramp = render::Material::Make(
            {1, 1, 1, 1}, render::TextureGen::Stripes(64, 6, {0.98f, 0.78f, 0.1f, 1}, {0.12f, 0.12f, 0.14f, 1}, false));
        pillar = render::Material::Make({0.62f, 0.64f, 0.68f, 1});
        finish = render::Material::Make({1, 1, 1, 1},
                                        render::TextureGen::Checker(64, 8, {1, 1, 1, 1}, {0.05f, 0.05f, 0.05f, 1}));
        body = render::Material::Make({0.86f, 0.16f, 0.12f, 1});
        body->specular = 0.6f;
        cabin = render::Material::Make({0.16f, 0.24f, 0.36f, 1});
        cabin->specular = 0.9f;
        cabin->shininess = 48;
        tyre = render::Material::Make({0.08f, 0.08f, 0.09f, 1});
        tyre->specular = 0.05f;
        rim = render::Material::Make({0.78f, 0.80f, 0.84f, 1});
        rim->specular = 0.8f;
        headlight = render::Material::Make({1, 0.97f, 0.85f, 1});
        headlight->emission = {0.9f, 0.85f, 0.7f};
        taillight = render::Material::Make({0.9f, 0.08f, 0.06f, 1});
        taillight->emission = {0.6f, 0.02f, 0.02f};
        trim = render::Material::Make({0.10f, 0.10f, 0.12f, 1});
    }
};

void AddMesh(GameObject& o, render::MeshPtr mesh, const render::MaterialPtr& material) {
    o.AddComponent<render::MeshRenderer>(std::move(mesh), material);
}

// A child object carrying only a visual (no collider), posed in its parent's space.
GameObject& Visual(engine::World& world, GameObject& parent, const char* name, const Vec3& at,
                   const Vec3& euler = Vec3(0)) {
    GameObject* o = world.CreateObject(name, &parent);
    o->transform.SetLocalPosition(at);
    o->transform.SetLocalEulerAngles(euler);
    return *o;
}

}  // namespace

DemoTrack BuildDemoTrack(engine::World& world, DemoTrackOptions options) {
    auto look = std::make_shared<Look>();
    auto next = std::move(options.decorate);
    options.decorate = [&world, look, next](GameObject& o, TrackPiece kind, const Vec3& size) {
        switch (kind) {
            case TrackPiece::Deck: AddMesh(o, render::Mesh::Box(size), look->deck); break;
            case TrackPiece::Bridge: AddMesh(o, render::Mesh::Box(size), look->bridge); break;
            case TrackPiece::Ramp: AddMesh(o, render::Mesh::Wedge(size), look->ramp); break;
            case TrackPiece::Pillar: AddMesh(o, render::Mesh::Box(size), look->pillar); break;
            case TrackPiece::FinishVolume:
                // The volume stays invisible; a checker band lies on the deck beneath it.
                AddMesh(Visual(world, o, "Finish Line", {0, -size.y / 2 + 0.015f, 0}),
                        render::Mesh::Box({size.x, 0.02f, size.z}), look->finish);
                break;
            case TrackPiece::FailVolume: break;
            case TrackPiece::Car:
                // A little narrower than the chassis box, so the tyres show beside it.
                AddMesh(o, render::Mesh::Box({size.x * 0.84f, size.y, size.z}), look->body);
                AddMesh(Visual(world, o, "Cabin", {0, size.y * 0.5f + 0.22f, -0.25f}),
                        render::Mesh::Box({size.x * 0.8f, 0.45f, size.z * 0.45f}), look->cabin);
                // Lamps front and back, a bumper and a small wing: enough to tell the nose from the tail.
                for (float side : {-1.0f, 1.0f}) {
                    AddMesh(
                        Visual(world, o, "Headlight", {side * size.x * 0.3f, size.y * 0.15f, size.z * 0.5f + 0.01f}),
                        render::Mesh::Box({size.x * 0.18f, 0.12f, 0.04f}), look->headlight);
                    AddMesh(
                        Visual(world, o, "Taillight", {side * size.x * 0.3f, size.y * 0.2f, -size.z * 0.5f - 0.01f}),
                        render::Mesh::Box({size.x * 0.2f, 0.1f, 0.04f}), look->taillight);
                    AddMesh(
                        Visual(world, o, "Wing Post", {side * size.x * 0.25f, size.y * 0.5f + 0.1f, -size.z * 0.44f}),
                        render::Mesh::Box({0.06f, 0.2f, 0.08f}), look->trim);
                }
                AddMesh(Visual(world, o, "Bumper", {0, -size.y * 0.35f, size.z * 0.5f + 0.03f}),
                        render::Mesh::Box({size.x * 0.86f, 0.14f, 0.08f}), look->trim);
                AddMesh(Visual(world, o, "Wing", {0, size.y * 0.5f + 0.22f, -size.z * 0.46f}),
                        render::Mesh::Box({size.x * 0.8f, 0.05f, 0.3f}), look->trim);
                break;
            case TrackPiece::Wheel:
                // The wheel object spins about its own x axis: the tyre's cylinder axis lies along x.
                AddMesh(Visual(world, o, "Tyre", Vec3(0), {0, 0, 90}), render::Mesh::Cylinder(size.y / 2, size.x, 18),
                        look->tyre);
                // The rim stands a little proud of the tyre on both faces, so the wheel reads as a wheel.
                AddMesh(Visual(world, o, "Rim", Vec3(0), {0, 0, 90}),
                        render::Mesh::Cylinder(size.y * 0.3f, size.x * 1.06f, 14), look->rim);
                break;
            case TrackPiece::Camera: {
                o.SetTag("MainCamera");
                auto* cam = o.AddComponent<render::Camera>();
                cam->fieldOfView = 60;
                cam->farClipPlane = 600;
                break;
            }
        }
        if (next) next(o, kind, size);
    };
    DemoTrack track = BuildDemoTrackLayout(world, options);
    GameObject* sun = world.CreateObject("Sun", track.root);
    sun->transform.SetEulerAngles({50, -35, 0});
    sun->AddComponent<render::Light>();
    return track;
}

}  // namespace game
