#include "game/level/TrackPieces.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "game/level/LevelFile.h"

namespace game {

using engine::Vec2;
using engine::Vec3;
namespace render = engine::render;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kThickness = 0.5f;  // of a curved piece's slab, under its driving surface
constexpr int kSteps = 96;          // along a loop; a curve and a half-pipe take fewer

// A strip of cross-sections along a piece: each section is a row of points with the surface's normal
// at each; rows are joined into quads facing along the normals, with a slab under them.
struct Strip {
    std::vector<std::vector<Vec3>> rows, normals;
    std::vector<float> along;  // metres along the piece, per row (texture v)
};

void AddQuad(render::Mesh& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& na,
             const Vec3& nb, const Vec3& nc, const Vec3& nd, const Vec2& ua, const Vec2& ub, const Vec2& uc,
             const Vec2& ud, const Vec3& facing) {
    const auto base = static_cast<uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {na, nb, nc, nd});
    m.uvs.insert(m.uvs.end(), {ua, ub, uc, ud});
    // Wound so the triangles face the way the surface does.
    if (glm::dot(glm::cross(b - a, c - a), facing) >= 0)
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

render::MeshPtr Build(const Strip& s) {
    auto mesh = std::make_shared<render::Mesh>();
    render::Mesh& m = *mesh;
    for (size_t r = 0; r + 1 < s.rows.size(); ++r) {
        const auto &p0 = s.rows[r], &p1 = s.rows[r + 1], &n0 = s.normals[r], &n1 = s.normals[r + 1];
        const float v0 = s.along[r], v1 = s.along[r + 1];
        float u = 0;
        for (size_t i = 0; i + 1 < p0.size(); ++i) {
            const float du = glm::distance(p0[i], p0[i + 1]);
            const Vec3 facing = n0[i] + n0[i + 1] + n1[i] + n1[i + 1];
            // The driving surface, then the underside of the slab.
            AddQuad(m, p0[i], p0[i + 1], p1[i + 1], p1[i], n0[i], n0[i + 1], n1[i + 1], n1[i], {u, v0}, {u + du, v0},
                    {u + du, v1}, {u, v1}, facing);
            AddQuad(m, p0[i] - n0[i] * kThickness, p0[i + 1] - n0[i + 1] * kThickness,
                    p1[i + 1] - n1[i + 1] * kThickness, p1[i] - n1[i] * kThickness, -n0[i], -n0[i + 1], -n1[i + 1],
                    -n1[i], {u, v0}, {u + du, v0}, {u + du, v1}, {u, v1}, -facing);
            u += du;
        }
        // The slab's two long edges.
        for (size_t i : {size_t{0}, p0.size() - 1}) {
            const Vec3 out = glm::normalize(i == 0 ? p0[0] - p0[1] : p0[i] - p0[i - 1]);
            AddQuad(m, p0[i], p1[i], p1[i] - n1[i] * kThickness, p0[i] - n0[i] * kThickness, out, out, out, out,
                    {0, v0}, {0, v1}, {kThickness, v1}, {kThickness, v0}, out);
        }
    }
    m.MarkChanged();
    return mesh;
}

// The loop's profile: the heading climbs from level through a full turn, the bend tightening from
// twice `radius` at the bottom to `radius` at the top (curvature rising as sin² along the way), so
// the car is eased in and out rather than hit by the full bend at the bottom. The profile drifts
// sideways along the loop's axis far enough that the way down passes beside the way up.
constexpr float kLoopEase = 0.0f;  // the bottom's curvature, a share of the top's

struct LoopShape {
    float shift = 0, slant = 0, length = 0;  // sideways drift, the approach's angle off the axis, profile length
    Vec3 across{1, 0, 0};
    std::vector<Vec3> centre, inward, along;
    std::vector<float> curvature;
};

LoopShape Loop(const LevelItem& item) {
    LoopShape l;
    l.length = 2 * kPi * item.radius / (kLoopEase + (1 - kLoopEase) / 2);
    // The way up and the way down meet at the same height and distance along the axis about half the
    // profile apart: the drift then leaves 1.5 m between their edges there.
    l.shift = (item.width + 1.5f) / 0.52f;
    l.slant = std::atan2(l.shift, l.length);
    const engine::Quat turn = glm::angleAxis(-l.slant, Vec3(0, 1, 0));
    auto heading = [&](float s) {
        return (kLoopEase * s + (1 - kLoopEase) * (s / 2 - l.length / (4 * kPi) * std::sin(2 * kPi * s / l.length))) /
               item.radius;
    };
    float y = 0, z = 0;
    const float ds = l.length / kSteps;
    for (int i = 0; i <= kSteps; ++i) {
        const float s = ds * static_cast<float>(i), phi = heading(s);
        // Turned so the approach runs along +Z: a car that enters straight follows the band without
        // steering (the band is a straight strip on a surface that unrolls flat).
        l.centre.push_back(turn * Vec3(l.shift * s / l.length, y, z));
        l.inward.push_back(turn * Vec3(0, std::cos(phi), -std::sin(phi)));
        l.along.push_back(turn * glm::normalize(Vec3(l.shift / l.length, std::sin(phi), std::cos(phi))));
        const float bend = std::sin(kPi * s / l.length);
        l.curvature.push_back((kLoopEase + (1 - kLoopEase) * bend * bend) / item.radius);
        const float mid = heading(s + ds / 2);
        y += std::sin(mid) * ds;
        z += std::cos(mid) * ds;
    }
    l.across = turn * Vec3(1, 0, 0);
    return l;
}

Strip LoopStrip(const LevelItem& item) {
    const LoopShape l = Loop(item);
    const Vec3 across = l.across;
    Strip s;
    for (size_t i = 0; i < l.centre.size(); ++i) {
        s.rows.push_back({l.centre[i] - across * (item.width / 2), l.centre[i] + across * (item.width / 2)});
        s.normals.push_back({l.inward[i], l.inward[i]});
        s.along.push_back(l.length * static_cast<float>(i) / kSteps);
    }
    return s;
}

// A banked curve: the road turns `angle` degrees about a centre `radius` metres to the side, leaning
// into the turn by up to `bank` degrees about its centre line; the lean eases in over the first and
// out over the last quarter so the ends meet flat roads.
Strip BankStrip(const LevelItem& item) {
    const float side = item.angle >= 0 ? 1.0f : -1.0f, turn = std::fabs(item.angle) * kPi / 180;
    const int steps = std::max(8, static_cast<int>(turn * item.radius / 2));
    Strip s;
    for (int i = 0; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps), a = turn * f;
        const float ease = glm::smoothstep(0.0f, 0.25f, f) * glm::smoothstep(1.0f, 0.75f, f);
        const float lean = item.bank * kPi / 180 * ease;
        const Vec3 c{side * (item.radius - item.radius * std::cos(a)), 0, item.radius * std::sin(a)};
        const Vec3 inward{side * std::cos(a), 0, -std::sin(a)};
        const Vec3 n = Vec3(0, std::cos(lean), 0) + inward * std::sin(lean);
        std::vector<Vec3> row, normals;
        for (int k = 0; k <= 4; ++k) {
            const float t = item.width * (static_cast<float>(k) / 4 - 0.5f) * -side;  // inside positive
            row.push_back(c + inward * (t * std::cos(lean)) - Vec3(0, t * std::sin(lean), 0));
            normals.push_back(n);
        }
        if (side < 0) std::reverse(row.begin(), row.end());
        s.rows.push_back(row);
        s.normals.push_back(normals);
        s.along.push_back(item.radius * a);
    }
    return s;
}

// A half-pipe: a flat floor `width` wide between two walls that curve up a quarter circle of
// `radius` to vertical, `length` long.
Strip HalfPipeStrip(const LevelItem& item) {
    std::vector<Vec3> row, normals;
    const int arc = 8;
    for (int k = arc; k >= 0; --k) {  // the left wall, top down
        const float a = kPi / 2 * static_cast<float>(k) / arc;
        row.push_back({-item.width / 2 - item.radius * std::sin(a), item.radius - item.radius * std::cos(a), 0});
        normals.push_back({std::sin(a), std::cos(a), 0});
    }
    for (int k = 0; k <= arc; ++k) {  // the right wall, bottom up
        const float a = kPi / 2 * static_cast<float>(k) / arc;
        row.push_back({item.width / 2 + item.radius * std::sin(a), item.radius - item.radius * std::cos(a), 0});
        normals.push_back({-std::sin(a), std::cos(a), 0});
    }
    Strip s;
    const int steps = std::max(1, static_cast<int>(item.length / 4));
    for (int i = 0; i <= steps; ++i) {
        const float z = item.length * static_cast<float>(i) / static_cast<float>(steps);
        std::vector<Vec3> moved = row;
        for (Vec3& p : moved) p.z = z;
        s.rows.push_back(moved);
        s.normals.push_back(normals);
        s.along.push_back(z);
    }
    return s;
}

// Boards along the plank with narrow gaps between them, their tops flush with the collider's.
render::MeshPtr PlankBoards(const Vec3& size) {
    auto mesh = std::make_shared<render::Mesh>();
    const int boards = std::max(2, static_cast<int>(std::round(size.x / 0.3f)));
    const float gap = 0.03f, w = (size.x - gap * static_cast<float>(boards - 1)) / static_cast<float>(boards);
    for (int b = 0; b < boards; ++b) {
        const float x = -size.x / 2 + w / 2 + (w + gap) * static_cast<float>(b);
        // Each board a little lower or higher, as sawn wood is.
        const float h = size.y * (0.92f + 0.08f * static_cast<float>((b * 5) % 3) / 2);
        auto board = render::Mesh::Box({w, h, size.z});
        mesh->Append(*board, glm::translate(engine::Mat4(1.0f), Vec3(x, size.y / 2 - h / 2, 0)));
    }
    return mesh;
}

// A flat plate on the road with the pad's arrows; the car's wheels pass through it.
render::MeshPtr BoostPlate(const Vec3& size) {
    auto plate = render::Mesh::Box({size.x, 0.04f, size.z});
    for (auto& p : plate->positions) p.y += 0.03f;
    return plate;
}

// The swinging block with its arm up to the pivot.
render::MeshPtr SwingBlock(const LevelItem& item) {
    auto mesh = render::Mesh::Box(item.size);
    auto arm = render::Mesh::Box({0.3f, item.arm, 0.3f});
    mesh->Append(*arm, glm::translate(engine::Mat4(1.0f), Vec3(0, item.arm / 2, 0)));
    return mesh;
}

}  // namespace

render::MeshPtr TrackPieces::Surface(const LevelItem& item) {
    if (item.shape == "loop") return Build(LoopStrip(item));
    if (item.shape == "bank") return Build(BankStrip(item));
    if (item.shape == "halfpipe") return Build(HalfPipeStrip(item));
    if (item.shape == "plank") return PlankBoards(item.size);
    if (item.shape == "boost") return BoostPlate(item.size);
    if (item.shape == "swing") return SwingBlock(item);
    return nullptr;
}

TrackPieces::Exit TrackPieces::ExitOf(const LevelItem& item) {
    Exit e;
    if (item.shape == "loop") {
        e.position = Loop(item).centre.back();
        e.position.y = 0;
    } else if (item.shape == "bank") {
        const float side = item.angle >= 0 ? 1.0f : -1.0f, a = std::fabs(item.angle) * kPi / 180;
        e.position = {side * (item.radius - item.radius * std::cos(a)), 0, item.radius * std::sin(a)};
        e.yaw = item.angle;
    } else if (item.shape == "halfpipe") {
        e.position = {0, 0, item.length};
    }
    return e;
}

void TrackPieces::Equip(engine::World& world, engine::GameObject& o, const LevelItem& item) {
    if (item.shape == "loop" || item.shape == "bank" || item.shape == "halfpipe") {
        const render::MeshPtr surface = Surface(item);
        auto* mesh = o.AddComponent<engine::physics::MeshCollider>();
        mesh->vertices = surface->positions;
        mesh->indices = surface->indices;
        // At the foot of a loop the load squeezes any suspension flat: the body then slides on the
        // surface instead of being braked to a stop by it. The wheels grip by their own tyres.
        if (item.shape == "loop") {
            mesh->friction = 0.02f;
            const LoopShape l = Loop(item);
            auto* grip = o.AddComponent<LoopGrip>();
            grip->centre = l.centre;
            grip->inward = l.inward;
            grip->along = l.along;
            grip->curvature = l.curvature;
            grip->width = item.width;
        }
        return;
    }
    if (item.shape == "boost") {
        engine::GameObject* zone = world.CreateObject("Boost Zone", &o);
        zone->transform.SetLocalPosition({0, 1, 0});
        auto* box = zone->AddComponent<engine::physics::BoxCollider>();
        box->size = {item.size.x, 2, item.size.z};
        box->isTrigger = true;
        zone->AddComponent<BoostPad>()->strengthKmh = item.strength;
        return;
    }
    o.AddComponent<engine::physics::BoxCollider>()->size = item.size;
    if (item.shape == "slider" || item.shape == "swing") {
        auto* body = o.AddComponent<engine::physics::Rigidbody>();
        body->SetKinematic(true);
        auto* block = o.AddComponent<MovingBlock>();
        block->motion = item.shape == "slider" ? MovingBlock::Motion::Slide : MovingBlock::Motion::Swing;
        block->travel = item.travel;
        block->arm = item.arm;
        block->amplitude = item.amplitude;
        block->period = item.period;
        block->phase = item.phase;
    }
}

void LoopGrip::FixedUpdate() {
    const engine::Mat4 toLocal = transform().WorldToLocalMatrix();
    const engine::Quat rot = transform().Rotation();
    for (auto* car : world().FindObjectsOfType<engine::vehicle::CarController>()) {
        engine::physics::Rigidbody* body = car->Body();
        if (!body || body->IsKinematic() || !car->IsGrounded()) continue;
        const Vec3 p = Vec3(toLocal * engine::Vec4(body->Position(), 1));
        size_t best = 0;
        float nearest = 1e9f;
        for (size_t i = 0; i < centre.size(); ++i)
            if (const float d = glm::distance(p, centre[i]); d < nearest) nearest = d, best = i;
        if (nearest > width / 2 + 3) continue;
        const Vec3 velocity = body->Velocity();
        const Vec3 ahead = rot * along[best], normal = rot * inward[best];
        // What the surface must push with to carry the car round the bend, less the share of gravity
        // that already points to the bend's centre (all of it at the top): beyond suspensionG the loop
        // pushes, so the springs carry about what they do on a flat road.
        const float v = glm::length(velocity);
        const float extra = v * v * curvature[best] + 9.81f * normal.y - suspensionG * 9.81f;
        if (extra > 0) body->AddForce(normal * (extra * body->mass));

        // Only a car going the band's way round is kept on it; one driving across or back is left be.
        const Vec3 nose = body->Rotation() * Vec3(0, 0, 1);
        if (glm::dot(nose, ahead) < 0.7f) continue;
        // Sideways is square to the band's direction on its surface (the band drifts as it climbs).
        const Vec3 side = glm::normalize(glm::cross(normal, ahead));
        const float off = glm::dot(rot * (p - centre[best]), side), slip = glm::dot(velocity, side);
        body->AddForce(side * (-(centring * off + 2 * std::sqrt(centring) * slip) * body->mass));
        // The body turns with the surface under it (pitching at speed x curvature), its wheels square
        // to the surface and its nose along the band: a long car's axles then stay on a tight bend.
        const Vec3 up = body->Rotation() * Vec3(0, 1, 0);
        const Vec3 wanted = glm::cross(ahead, normal) * (glm::dot(velocity, ahead) * curvature[best]) +
                            glm::cross(up, normal) * aligning +
                            normal * (aligning * glm::dot(glm::cross(nose, ahead), normal));
        const Vec3 spin = body->AngularVelocity();
        const float blend = std::min(1.0f, 10.0f * engine::Time::kFixedDeltaTime);
        body->SetAngularVelocity(spin + (wanted - spin) * blend);
    }
}

void BoostPad::OnTriggerEnter(const engine::Contact& contact) {
    if (!contact.other->CompareTag("Player")) return;
    auto* body = contact.other->GetComponent<engine::physics::Rigidbody>();
    if (!body || body->IsKinematic()) return;
    const Vec3 forward = transform().Rotation() * Vec3(0, 0, 1);
    const Vec3 v = body->Velocity();
    const float along = glm::dot(v, forward), top = topKmh / 3.6f;
    const float push = std::clamp(top - along, 0.0f, strengthKmh / 3.6f);
    body->SetVelocity(v + forward * push);
}

void MovingBlock::Awake() {
    origin_ = transform().Position();
    rotation_ = transform().Rotation();
    Place(0);
}

void MovingBlock::FixedUpdate() { Place(world().time.Now()); }

void MovingBlock::Place(double time) {
    const float wave = std::sin(2 * kPi * static_cast<float>(std::fmod(time / std::max(period, 0.1f) + phase, 1.0)));
    if (motion == Motion::Slide) {
        transform().SetPosition(origin_ + travel * (0.5f * wave));
        return;
    }
    const engine::Quat swing = rotation_ * glm::angleAxis(glm::radians(amplitude * wave), Vec3(0, 0, 1));
    transform().SetPositionAndRotation(origin_ + swing * Vec3(0, -arm, 0), swing);
}

}  // namespace game
