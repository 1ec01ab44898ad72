#include "game/level/ActorModels.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureGen.h"

namespace game {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
namespace anim = engine::anim;
namespace render = engine::render;

namespace {

render::MaterialPtr Paint(const Vec4& color, float specular = 0.3f) {
    auto m = render::Material::Make(color);
    m->specular = specular;
    return m;
}

GameObject& Part(engine::World& world, GameObject& parent, const char* name, const Vec3& at = Vec3(0),
                 const Vec3& euler = Vec3(0)) {
    GameObject* o = world.CreateObject(name, &parent);
    o->transform.SetLocalPosition(at);
    o->transform.SetLocalEulerAngles(euler);
    return *o;
}

void Draw(GameObject& o, render::MeshPtr mesh, render::MaterialPtr material, const Vec3& scale = Vec3(1)) {
    auto* r = o.AddComponent<render::MeshRenderer>(std::move(mesh), std::move(material));
    r->castShadows = false;  // far above or beside the track: their shadows would only flicker
    o.transform.SetLocalScale(scale);
}

// One part turning about one local axis by whole turns over `period` seconds.
anim::Channel Spin(const char* part, const Vec3& axis, float period) {
    return {part, {{0, Vec3(0), Vec3(0)}, {period * 0.5f, Vec3(0), axis * 180.0f}}};
}

}  // namespace

void ActorModels::Helicopter(engine::World& world, GameObject& o) {
    const auto red = Paint({0.86f, 0.16f, 0.14f, 1}, 0.6f), white = Paint({0.95f, 0.95f, 0.96f, 1}, 0.5f);
    const auto glass = Paint({0.16f, 0.28f, 0.40f, 1}, 1.0f), dark = Paint({0.12f, 0.12f, 0.14f, 1}, 0.2f);
    GameObject& frame = Part(world, o, "Airframe");
    Draw(Part(world, frame, "Body"), render::Mesh::Sphere(1, 20, 12), red, {1.5f, 1.35f, 2.6f});
    Draw(Part(world, frame, "Canopy", {0, 0.25f, 1.45f}), render::Mesh::Sphere(1, 16, 10), glass, {1.1f, 0.9f, 1.2f});
    Draw(Part(world, frame, "Stripe", {0, -0.25f, 0}), render::Mesh::Sphere(1, 20, 8), white, {1.53f, 0.35f, 2.63f});
    Draw(Part(world, frame, "Tail Boom", {0, 0.35f, -3.6f}), render::Mesh::Box({0.45f, 0.5f, 3.6f}), red);
    Draw(Part(world, frame, "Fin", {0, 1.0f, -5.3f}, {-20, 0, 0}), render::Mesh::Box({0.12f, 1.4f, 0.8f}), white);
    Draw(Part(world, frame, "Tail Plane", {0, 0.4f, -4.9f}), render::Mesh::Box({1.6f, 0.1f, 0.5f}), white);
    for (float x : {-1.0f, 1.0f}) {
        Draw(Part(world, frame, "Skid", {x * 1.1f, -1.75f, 0.1f}), render::Mesh::Box({0.14f, 0.14f, 3.4f}), dark);
        Draw(Part(world, frame, "Strut", {x * 0.95f, -1.35f, 0.7f}, {0, 0, x * 20}),
             render::Mesh::Box({0.1f, 0.8f, 0.1f}), dark);
        Draw(Part(world, frame, "Strut", {x * 0.95f, -1.35f, -0.6f}, {0, 0, x * 20}),
             render::Mesh::Box({0.1f, 0.8f, 0.1f}), dark);
    }
    GameObject& mast = Part(world, frame, "Mast", {0, 1.45f, 0.1f});
    Draw(mast, render::Mesh::Cylinder(0.16f, 0.5f, 10), dark);
    GameObject& rotor = Part(world, frame, "Main Rotor", {0, 1.75f, 0.1f});
    for (float yaw : {0.0f, 90.0f})
        Draw(Part(world, rotor, "Blade", Vec3(0), {0, yaw, 0}), render::Mesh::Box({9.5f, 0.06f, 0.34f}), dark);
    GameObject& tail = Part(world, frame, "Tail Rotor", {0.28f, 1.0f, -5.35f});
    for (float roll : {0.0f, 90.0f})
        Draw(Part(world, tail, "Blade", Vec3(0), {0, 0, roll}), render::Mesh::Box({0.05f, 1.5f, 0.16f}), dark);

    auto* animator = o.AddComponent<anim::Animator>();
    anim::Clip hover{"Hover", 4, {}};
    hover.channels.push_back(Spin("Main Rotor", {0, 1, 0}, 0.28f));
    hover.channels.push_back(Spin("Tail Rotor", {1, 0, 0}, 0.16f));
    // A slow bob and sway of the whole airframe, as a hovering machine holds against the wind.
    hover.channels.push_back({"Airframe",
                              {{0, Vec3(0), Vec3(0)},
                               {1, {0, 0.35f, 0}, {2, 0, 2.5f}},
                               {2, {0, 0.1f, 0}, {0, 0, 0}},
                               {3, {0, 0.4f, 0}, {-1.5f, 0, -2.5f}}}});
    animator->AddState(std::move(hover));
}

void ActorModels::Bird(engine::World& world, GameObject& o, const Vec4& color) {
    const auto body = Paint(color, 0.2f);
    const auto light = Paint(glm::mix(color, Vec4(1), 0.55f), 0.2f);
    const auto beak = Paint({0.98f, 0.66f, 0.12f, 1}, 0.3f);
    Draw(Part(world, o, "Body"), render::Mesh::Sphere(1, 12, 8), body, {0.32f, 0.28f, 0.85f});
    Draw(Part(world, o, "Belly", {0, -0.07f, 0.05f}), render::Mesh::Sphere(1, 12, 8), light, {0.27f, 0.22f, 0.7f});
    Draw(Part(world, o, "Head", {0, 0.14f, 0.78f}), render::Mesh::Sphere(1, 10, 8), body, Vec3(0.22f));
    Draw(Part(world, o, "Beak", {0, 0.1f, 1.02f}), render::Mesh::Box({0.07f, 0.07f, 0.22f}), beak);
    Draw(Part(world, o, "Tail", {0, 0.03f, -0.95f}, {-8, 0, 0}), render::Mesh::Box({0.42f, 0.04f, 0.4f}), body);
    // The wings hinge at the shoulders: their meshes reach out from the pivot.
    for (float side : {-1.0f, 1.0f}) {
        GameObject& wing = Part(world, o, side < 0 ? "Wing L" : "Wing R", {side * 0.26f, 0.1f, 0.1f});
        Draw(Part(world, wing, "Inner", {side * 0.62f, 0, 0}), render::Mesh::Box({1.25f, 0.05f, 0.62f}), body);
        GameObject& tip = Part(world, wing, side < 0 ? "Tip L" : "Tip R", {side * 1.22f, 0, -0.06f});
        Draw(Part(world, tip, "Feathers", {side * 0.5f, 0, -0.05f}), render::Mesh::Box({1.0f, 0.04f, 0.46f}), light);
    }

    // A big sea bird or hawk: a five-metre span reads at the distances flocks keep from the track.
    o.transform.SetLocalScale(engine::Vec3(1.3f));
    auto* animator = o.AddComponent<anim::Animator>();
    // Gliding: wings held out with a slight lift that breathes.
    anim::Clip glide{"Glide", 2.4f, {}};
    glide.channels.push_back({"Wing L", {{0, Vec3(0), {0, 0, -6}}, {1.2f, Vec3(0), {0, 0, -11}}}});
    glide.channels.push_back({"Wing R", {{0, Vec3(0), {0, 0, 6}}, {1.2f, Vec3(0), {0, 0, 11}}}});
    glide.channels.push_back({"Tip L", {{0, Vec3(0), {0, 0, 4}}, {1.2f, Vec3(0), {0, 0, 2}}}});
    glide.channels.push_back({"Tip R", {{0, Vec3(0), {0, 0, -4}}, {1.2f, Vec3(0), {0, 0, -2}}}});
    // Flapping: a full stroke twice a second, the tips trailing the arm, the body rising on the down stroke.
    anim::Clip flap{"Flap", 0.5f, {}};
    flap.channels.push_back({"Wing L", {{0, Vec3(0), {0, 0, -38}}, {0.25f, Vec3(0), {0, 0, 30}}}});
    flap.channels.push_back({"Wing R", {{0, Vec3(0), {0, 0, 38}}, {0.25f, Vec3(0), {0, 0, -30}}}});
    flap.channels.push_back({"Tip L", {{0, Vec3(0), {0, 0, -10}}, {0.18f, Vec3(0), {0, 0, 22}}}});
    flap.channels.push_back({"Tip R", {{0, Vec3(0), {0, 0, 10}}, {0.18f, Vec3(0), {0, 0, -22}}}});
    flap.channels.push_back({"Body", {{0, Vec3(0), Vec3(0)}, {0.25f, {0, 0.06f, 0}, Vec3(0)}}});
    animator->AddState(std::move(glide));
    animator->AddState(std::move(flap));
    animator->AddTransition({.from = "Glide", .to = "Flap", .trigger = "FlyMode", .blend = 0.25f});
    animator->AddTransition({.from = "Flap", .to = "Glide", .trigger = "FlyModeStay", .blend = 0.4f});
}

void ActorModels::Sign(engine::World& world, GameObject& o, const Vec4& color) {
    const auto metal = Paint({0.58f, 0.60f, 0.64f, 1}, 0.5f), frame = Paint({0.13f, 0.14f, 0.19f, 1}, 0.3f);
    auto face = render::Material::Make(
        {1, 1, 1, 1},
        render::TextureGen::Gradient(4, 64, glm::mix(color, Vec4(1), 0.25f), color * 0.7f + Vec4(0, 0, 0, 0.3f)));
    face->specular = 0.1f;
    auto chevron = Paint({1, 1, 1, 1}, 0.2f);
    chevron->emission = {0.25f, 0.25f, 0.25f};  // reads from afar, in haze too
    // A tower from far below, as the track's own pillars stand, forking into two poles under the board.
    Draw(Part(world, o, "Mast", {0, -40, 0.25f}), render::Mesh::Cylinder(0.55f, 84, 12), metal);
    Draw(Part(world, o, "Yoke", {0, 2.2f, 0.25f}), render::Mesh::Box({5.2f, 0.4f, 0.4f}), metal);
    for (float x : {-2.4f, 2.4f})
        Draw(Part(world, o, "Pole", {x, 3.6f, 0.25f}), render::Mesh::Cylinder(0.18f, 3.0f, 10), metal);
    Draw(Part(world, o, "Board", {0, 6.6f, 0}), render::Mesh::Box({7.4f, 3.4f, 0.3f}), frame);
    // The face looks along -z, towards what the sign turns to. It stands 5 cm proud of the board: at
    // a few hundred metres the depth buffer cannot tell 1 cm apart, and the two would take turns.
    Draw(Part(world, o, "Face", {0, 6.6f, -0.2f}), render::Mesh::Quad(6.9f, 2.9f), face);
    for (int i = 0; i < 3; ++i) {
        const float x = -1.9f + 1.9f * static_cast<float>(i);
        // Two convex arms: the extruder fans each cap from its centre.
        Draw(Part(world, o, "Chevron", {x, 6.6f, -0.27f}),
             render::Mesh::Extrude({{-0.6f, 1.0f}, {0.0f, 1.0f}, {0.75f, 0.0f}, {0.15f, 0.0f}}, 0.08f), chevron);
        Draw(Part(world, o, "Chevron", {x, 6.6f, -0.27f}),
             render::Mesh::Extrude({{0.15f, 0.0f}, {0.75f, 0.0f}, {0.0f, -1.0f}, {-0.6f, -1.0f}}, 0.08f), chevron);
    }
}

}  // namespace game
