#pragma once
// The track pieces beyond boxes and wedges: a loop, a banked curve, a half-pipe, a boost pad, a
// narrow plank and blocks that slide or swing. A curved kind's surface is made here once, for its
// look and for its collider alike, so what the car drives on is what the player sees. Curved kinds
// are placed by their entry: `position` is where the car drives on, on the road's surface, and the
// car drives in along the piece's +Z.
#include "engine/core/Component.h"
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

struct LevelItem;

class TrackPieces {
public:
    // A curved or built-up kind's mesh in the piece's local space (texture coordinates in metres);
    // nullptr for the kinds drawn as a plain box or wedge.
    static engine::render::MeshPtr Surface(const LevelItem& item);
    // The piece's collider and, for boost pads and moving blocks, what makes them act.
    static void Equip(engine::World& world, engine::GameObject& object, const LevelItem& item);

    // Where the car leaves a loop, a banked curve or a half-pipe, in the piece's local space.
    struct Exit {
        engine::Vec3 position{0};
        float yaw = 0;  // degrees turned, positive right
    };
    static Exit ExitOf(const LevelItem& item);
};

// Pushes a car that drives over it forward along the pad.
class BoostPad : public engine::Component {
public:
    float strengthKmh = 30;  // speed added along the pad's +Z
    float topKmh = 200;      // never pushes a car beyond this along the pad

protected:
    void OnTriggerEnter(const engine::Contact& contact) override;
};

// A loop's hold on a car driving round it, as the track of a stunt ride holds its car: where the bend
// is tighter than the car's suspension can take at its speed, the loop supplies the rest of the push
// towards the bend's centre, so the body is never squeezed onto the surface; and it keeps a car that
// drives in roughly straight on its band, drawing it back to the middle and turning its nose along
// the band (a few degrees off at the entry would otherwise carry it over the band's edge at the top).
class LoopGrip : public engine::Component {
public:
    std::vector<engine::Vec3> centre, inward, along;  // the profile, in the loop's local space
    std::vector<float> curvature;                     // 1/m, per profile point
    float width = 8;
    float suspensionG = 1.2f;  // what the car's springs are left to carry, in g
    float centring = 1.5f;     // 1/s², pull back to the band's middle per metre off it
    float aligning = 3.0f;     // 1/s, turn rate towards the band's direction per radian off it

protected:
    void FixedUpdate() override;
};

// A kinematic block that slides to and fro along `travel`, or swings on an arm below its pivot about
// the pivot's +Z axis; both on a sine of `period` seconds of game time, starting at `phase` (0..1).
class MovingBlock : public engine::Component {
public:
    enum class Motion { Slide, Swing };
    Motion motion = Motion::Slide;
    engine::Vec3 travel{0};  // slide: from one end to the other, world axes
    float arm = 6;           // swing: pivot to the block's centre, metres
    float amplitude = 45;    // swing: degrees either way
    float period = 4, phase = 0;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void Place(double time);
    engine::Vec3 origin_{0};  // slide: the middle of the travel; swing: the pivot
    engine::Quat rotation_{1, 0, 0, 0};
};

}  // namespace game
