#pragma once
// A stunt course built from procedural pieces: ground, an elevated winding track on pillars, ramps,
// trees, a finish arch and a sun. Shared by the renderer's tests, benchmarks and look checks, so all
// of them look at the same thing.
#include "engine/core/Math.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace engine::render {

struct SampleSceneDesc {
    int trackPieces = 120;
    bool fog = true;
    bool trees = true;
    bool confetti = false;  // a burst over the finish
};

class SampleScene {
public:
    // Builds into `world` and returns the camera object (tagged "MainCamera"), placed behind the start.
    static GameObject* Build(World& world, const SampleSceneDesc& desc = {});
};

}  // namespace engine::render
