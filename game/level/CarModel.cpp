#include "game/level/CarModel.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/CarController.h"

namespace game {

using engine::GameObject;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace render = engine::render;

namespace {

constexpr float kPi = 3.14159265f;

// Parts gathered per material and merged at the end.
class Parts {
public:
    void Add(const render::MaterialPtr& m, const render::Mesh& mesh, const Mat4& at) {
        auto& slot = meshes_[m];
        if (!slot) slot = std::make_shared<render::Mesh>();
        slot->Append(mesh, at);
    }
    void Box(const render::MaterialPtr& m, const Vec3& size, const Vec3& at, const Vec3& euler = Vec3(0)) {
        Add(m, *render::Mesh::Box(size), Pose(at, euler));
    }
    // A side profile (z forward, y up) pushed across the car, `width` wide, centred on x = `x`.
    void Profile(const render::MaterialPtr& m, const std::vector<Vec2>& zy, float width, float x = 0) {
        std::vector<Vec2> xy;
        xy.reserve(zy.size());
        for (const Vec2& p : zy) xy.push_back({p.x, p.y});
        // Extrude builds along Z from an XY outline; turn it so the outline's x becomes the car's z.
        Mat4 t = glm::translate(Mat4(1.0f), Vec3(x, 0, 0)) * glm::rotate(Mat4(1.0f), -kPi / 2, Vec3(0, 1, 0));
        Add(m, *render::Mesh::Extrude(xy, width), t);
    }
    void Emit(engine::World& world, GameObject& parent) {
        for (auto& [material, mesh] : meshes_) {
            GameObject* o = world.CreateObject(material->name.empty() ? "Part" : material->name, &parent);
            o->AddComponent<render::MeshRenderer>(mesh, material);
        }
    }
    static Mat4 Pose(const Vec3& at, const Vec3& euler) {
        Mat4 t = glm::translate(Mat4(1.0f), at);
        t = glm::rotate(t, glm::radians(euler.y), Vec3(0, 1, 0));
        t = glm::rotate(t, glm::radians(euler.x), Vec3(1, 0, 0));
        return glm::rotate(t, glm::radians(euler.z), Vec3(0, 0, 1));
    }

private:
    std::map<render::MaterialPtr, render::MeshPtr> meshes_;
};

render::MaterialPtr Paint(const char* name, const Color32& c, float specular, float shininess = 24) {
    auto m = render::Material::Make(c.ToVec4());
    m->name = name;
    m->specular = specular;
    m->shininess = shininess;
    return m;
}

render::MaterialPtr Plain(const char* name, const Vec4& c, float specular = 0.2f, Vec3 emission = Vec3(0)) {
    auto m = render::Material::Make(c);
    m->name = name;
    m->specular = specular;
    m->emission = emission;
    return m;
}

// What the body types differ in, as shares of the chassis box (z from the tail -0.5 to the nose +0.5).
struct Shape {
    float bodyWidth = 0.94f;    // of the chassis width
    float bodyHeight = 1.0f;    // of the chassis height
    float cabinHeight = 0.75f;  // of the chassis height
    std::vector<Vec2> cabin;    // (z share, y share of cabinHeight) from the body's top
    bool open = false;          // no closed cabin: seats, windscreen and, for the buggy, a roll cage
    bool bed = false;           // a load bed behind the cab (pickup, truck)
    float noseDrop = 0.35f;     // how far the bonnet falls towards the nose
};

Shape ShapeOf(const std::string& body) {
    Shape s;
    if (body == "hatch") s.cabin = {{-0.47f, 0}, {0.16f, 0}, {-0.04f, 1}, {-0.45f, 0.92f}};
    else if (body == "coupe") s.cabin = {{-0.36f, 0}, {0.18f, 0}, {0.0f, 0.85f}, {-0.2f, 0.85f}}, s.cabinHeight = 0.8f;
    else if (body == "muscle")
        s.cabin = {{-0.3f, 0}, {0.06f, 0}, {-0.06f, 1}, {-0.22f, 1}}, s.cabinHeight = 0.75f, s.noseDrop = 0.1f;
    else if (body == "pickup")
        s.cabin = {{-0.06f, 0}, {0.2f, 0}, {0.14f, 1}, {-0.05f, 1}}, s.bed = true, s.cabinHeight = 0.95f;
    else if (body == "buggy") s.open = true, s.bodyWidth = 0.72f, s.bodyHeight = 0.8f, s.noseDrop = 0.5f;
    else if (body == "van")
        s.cabin = {{-0.5f, 0}, {0.32f, 0}, {0.2f, 1}, {-0.5f, 1}}, s.cabinHeight = 1.15f, s.noseDrop = 0.2f;
    else if (body == "racer")
        s.cabin = {{-0.16f, 0}, {0.16f, 0}, {0.02f, 1}, {-0.1f, 1}}, s.cabinHeight = 0.7f, s.noseDrop = 0.7f;
    else if (body == "suv")
        s.cabin = {{-0.48f, 0}, {0.2f, 0}, {0.08f, 1}, {-0.47f, 1}}, s.cabinHeight = 0.9f, s.noseDrop = 0.15f;
    else if (body == "roadster") s.open = true, s.cabinHeight = 0.45f, s.noseDrop = 0.45f;
    else if (body == "truck")
        s.cabin = {{-0.02f, 0}, {0.26f, 0}, {0.22f, 1}, {0.0f, 1}}, s.bed = true, s.cabinHeight = 1.0f,
        s.noseDrop = 0.05f;
    return s;
}

// The lower body's side profile: a flat floor, the tail, the deck line and the nose of the chosen kind.
std::vector<Vec2> BodyProfile(const std::string& nose, float L, float H, float drop) {
    const float t = -L / 2, n = L / 2;
    std::vector<Vec2> p = {{t, 0.1f * H}, {t + 0.06f * L, 0}, {n - 0.1f * L, 0}};
    if (nose == "wedge") {
        p.insert(p.end(), {{n, 0.18f * H}, {n - 0.04f * L, 0.34f * H}, {n - 0.32f * L, H * (1 - 0.3f * drop)}});
    } else if (nose == "flat") {
        p.insert(p.end(), {{n, 0.06f * H}, {n, H * (1 - 0.3f * drop)}, {n - 0.06f * L, H * (1 - 0.2f * drop)}});
    } else {  // round: a quarter curve from the bumper up to the bonnet
        const float low = 0.12f * H, high = H * (1 - 0.35f * drop);
        for (int i = 0; i <= 4; ++i) {
            const float a = static_cast<float>(i) / 4 * kPi / 2;
            p.push_back({n - 0.12f * L * (1 - std::cos(a)), low + (high - low) * std::sin(a)});
        }
    }
    p.push_back({t + 0.25f * L, H});
    p.push_back({t, 0.92f * H});
    return p;
}

void Wheel(engine::World& world, GameObject& wheel, const CarLook& look, const engine::vehicle::CarTuning& t,
           const render::MaterialPtr& tyre, const render::MaterialPtr& rim, bool left) {
    Parts parts;
    const float r = t.wheelRadius, w = t.wheelWidth;
    const Mat4 axisX = glm::rotate(Mat4(1.0f), kPi / 2, Vec3(0, 0, 1));
    parts.Add(tyre, *render::Mesh::Cylinder(r, w, 20), axisX);
    const float face = (left ? -1.0f : 1.0f) * (w / 2 + 0.005f);
    if (look.wheelStyle == "disc") {
        parts.Add(rim, *render::Mesh::Cylinder(r * 0.66f, w * 1.04f, 16), axisX);
    } else {
        // A hub and bars across the wheel's face; the bars turn with the wheel, so the spin reads.
        parts.Add(rim, *render::Mesh::Cylinder(r * 0.2f, w * 1.06f, 10), axisX);
        parts.Add(rim, *render::Mesh::Cylinder(r * 0.66f, w * 0.96f, 16), axisX);
        const int bars = look.wheelStyle == "star" ? 3 : 5;
        const float thick = look.wheelStyle == "star" ? r * 0.22f : r * 0.1f;
        for (int i = 0; i < bars; ++i) {
            const float a = 180.0f * static_cast<float>(i) / static_cast<float>(bars);
            parts.Box(rim, {0.03f, thick, r * 1.3f}, {face, 0, 0}, {a, 0, 0});
        }
    }
    parts.Emit(world, wheel);
}

}  // namespace

GameObject& CarModel::Build(engine::World& world, GameObject& car, const CarLook& look,
                            const engine::vehicle::CarTuning& t) {
    const Shape shape = ShapeOf(look.body);
    auto body = Paint("Body", look.bodyColor, 0.65f, 40);
    auto accent = Paint("Accent", look.accentColor, 0.5f, 32);
    auto glass = Paint("Glass", look.cabinColor, 0.95f, 64);
    auto trim = Plain("Trim", {0.1f, 0.1f, 0.12f, 1}, 0.1f);
    auto tyre = Plain("Tyre", {0.07f, 0.07f, 0.08f, 1}, 0.05f);
    auto rim = Paint("Rim", look.rimColor, 0.8f, 48);
    auto head = Plain("Headlight", {1, 0.97f, 0.85f, 1}, 0.3f, {0.9f, 0.85f, 0.7f});
    auto tail = Plain("Taillight", {0.9f, 0.08f, 0.06f, 1}, 0.3f, {0.6f, 0.02f, 0.02f});

    const Vec3 size = t.chassisSize, c = t.chassisCenter;
    const float W = size.x * shape.bodyWidth, L = size.z, H = size.y * shape.bodyHeight;
    const float floorY = c.y - size.y / 2;
    const float cabinH = size.y * shape.cabinHeight;

    GameObject* root = world.CreateObject("Model", &car);
    root->transform.SetLocalPosition({0, floorY, c.z});
    Parts parts;

    parts.Profile(body, BodyProfile(look.nose, L, H, shape.noseDrop), W);
    // A stripe along each flank and bumpers, in the accent and trim colours.
    for (float s : {-1.0f, 1.0f})
        parts.Box(accent, {0.03f, H * 0.14f, L * 0.62f}, {s * (W / 2 + 0.01f), H * 0.55f, -0.02f * L});
    parts.Box(trim, {W * 1.02f, H * 0.18f, 0.14f}, {0, H * 0.1f, -L / 2 + 0.02f});
    parts.Box(trim, {W * 0.96f, H * 0.16f, 0.12f}, {0, H * 0.1f, L / 2 - 0.03f});

    if (!shape.cabin.empty()) {
        std::vector<Vec2> cabin;
        for (const Vec2& p : shape.cabin) cabin.push_back({p.x * L, H * 0.98f + p.y * cabinH});
        parts.Profile(glass, cabin, W * 0.84f);
        // The roof in the body colour, a little proud of the glass.
        float back = 1e9f, front = -1e9f;
        for (const Vec2& p : shape.cabin)
            if (p.y > 0.99f) back = std::min(back, p.x * L), front = std::max(front, p.x * L);
        parts.Box(body, {W * 0.86f, 0.06f, front - back + 0.06f}, {0, H * 0.98f + cabinH, (front + back) / 2});
    } else {
        // Open cars: seats, a windscreen frame and, on the buggy, a roll cage over the seats.
        for (float s : {-1.0f, 1.0f})
            parts.Box(trim, {W * 0.3f, cabinH * 0.9f, 0.5f}, {s * W * 0.2f, H + cabinH * 0.3f, -0.12f * L});
        parts.Box(glass, {W * 0.9f, cabinH * 0.9f, 0.05f}, {0, H + cabinH * 0.4f, 0.08f * L}, {-30, 0, 0});
        if (look.body == "buggy") {
            const float cageH = 0.8f;
            for (float s : {-1.0f, 1.0f}) {
                parts.Box(accent, {0.08f, cageH, 0.08f}, {s * W * 0.42f, H + cageH / 2, -0.28f * L});
                parts.Box(accent, {0.08f, 0.08f, 0.55f * L}, {s * W * 0.42f, H + cageH, -0.02f * L}, {-8, 0, 0});
                parts.Box(accent, {0.08f, cageH * 0.9f, 0.08f}, {s * W * 0.42f, H + cageH * 0.5f, 0.24f * L},
                          {-25, 0, 0});
            }
            parts.Box(accent, {W * 0.9f, 0.08f, 0.08f}, {0, H + cageH, -0.28f * L});
        }
    }
    if (shape.bed) {
        // The load bed's walls behind the cab.
        const float z0 = -L / 2 + 0.05f, z1 = shape.cabin.front().x * L - 0.05f, wallH = cabinH * 0.35f;
        for (float s : {-1.0f, 1.0f})
            parts.Box(accent, {0.08f, wallH, z1 - z0}, {s * (W / 2 - 0.04f), H + wallH / 2, (z0 + z1) / 2});
        parts.Box(accent, {W, wallH, 0.08f}, {0, H + wallH / 2, z0 + 0.04f});
    }
    if (look.body == "racer" || look.body == "muscle") {
        // Twin stripes over the bonnet and the roof.
        for (float s : {-1.0f, 1.0f})
            parts.Box(accent, {W * 0.1f, 0.02f, L * 0.3f}, {s * W * 0.1f, H + 0.005f, 0.3f * L});
    }

    // Lamps.
    for (float s : {-1.0f, 1.0f}) {
        const float noseY = look.nose == "wedge" ? H * 0.26f : H * 0.55f;
        parts.Box(head, {W * 0.2f, H * 0.14f, 0.06f},
                  {s * W * 0.3f, noseY, L / 2 - (look.nose == "wedge" ? 0.05f : 0.02f)});
        parts.Box(tail, {W * 0.22f, H * 0.12f, 0.06f}, {s * W * 0.32f, H * 0.7f, -L / 2 - 0.01f});
    }

    // Spoilers.
    if (look.spoiler == "lip") {
        parts.Box(trim, {W * 0.9f, 0.05f, 0.22f}, {0, H + 0.03f, -L / 2 + 0.12f}, {-10, 0, 0});
    } else if (look.spoiler == "wing") {
        const float postH = 0.32f;
        for (float s : {-1.0f, 1.0f})
            parts.Box(trim, {0.06f, postH, 0.1f}, {s * W * 0.3f, H + postH / 2, -L / 2 + 0.2f});
        parts.Box(accent, {W * 1.0f, 0.06f, 0.4f}, {0, H + postH, -L / 2 + 0.18f}, {-8, 0, 0});
        for (float s : {-1.0f, 1.0f}) parts.Box(trim, {0.04f, 0.2f, 0.44f}, {s * W * 0.5f, H + postH, -L / 2 + 0.18f});
    }
    parts.Emit(world, *root);

    for (int i = 0; i < engine::vehicle::CarController::kWheelCount; ++i)
        if (engine::Transform* w = car.transform.Find(engine::vehicle::CarController::kWheelNames[i]))
            Wheel(world, w->gameObject(), look, t, tyre, rim, i % 2 == 0);
    return *root;
}

}  // namespace game
