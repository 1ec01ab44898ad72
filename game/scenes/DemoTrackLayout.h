#pragma once
// A small proving ground for the car, the autopilot and the physics: a start deck with a ramp, a gap
// to jump, a landing deck, a kink onto a narrow bridge and a finish deck, all 10 m above a fail volume.
// Used by tests and benchmarks, and by the game as a sandbox. Only colliders and logic are built; the
// `decorate` hook is called for every piece so the caller can attach visuals (BuildDemoTrack does).
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/vehicle/CarTuning.h"
#include "engine/vehicle/DrivingLine.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

enum class TrackPiece { Deck, Ramp, Bridge, Pillar, FinishVolume, FailVolume, Car, Wheel, Camera };

struct DemoTrackOptions {
    engine::vehicle::CarTuning tuning;
    bool autopilot = false;  // the car drives itself along the track's driving line
    int pillars = 0;         // extra static pieces under the decks (benchmarks of big tracks)
    std::function<void(engine::GameObject&, TrackPiece, const engine::Vec3& size)> decorate;
};

struct DemoTrack {
    engine::GameObject* root = nullptr;
    engine::GameObject* car = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* finish = nullptr;
    engine::GameObject* fail = nullptr;
    std::vector<engine::GameObject*> pieces;
    engine::vehicle::DrivingLine line;
    engine::Vec3 startPosition{0};
    engine::Quat startRotation{1, 0, 0, 0};
    float deckHeight = 10.0f;
    float gapStartZ = 0, gapEndZ = 0;
};

// Builds the track in `world` (which must have a physics::PhysicsWorld). The car is tagged "Player"
// and carries a Rigidbody, its chassis box, a CarController, a RunOutcome and, when asked, an Autopilot.
DemoTrack BuildDemoTrackLayout(engine::World& world, const DemoTrackOptions& options = {});

}  // namespace game
