#pragma once
// The car's proving ground with its look: the demo track's layout (decks, ramp, gap, narrow bridge,
// finish and fail volumes, the car, the follow camera, a driving line) dressed with meshes, a camera
// and a sun. A sandbox for tuning cars and for headless runs of the autopilot.
#include "game/scenes/DemoTrackLayout.h"

namespace engine {
class World;
}

namespace game {

// Needs the physics system in `world`. A decorate hook in `options` still runs after ours.
DemoTrack BuildDemoTrack(engine::World& world, DemoTrackOptions options = {});

}  // namespace game
