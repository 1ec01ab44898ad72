#pragma once
// Registers every scene of the game with the world, by name and build index.
#include "engine/core/World.h"
#include "game/scenes/GameSetup.h"

namespace game {

inline constexpr const char* kStartScene = "Start";          // build index 0, loaded once at launch
inline constexpr const char* kTestTrackScene = "TestTrack";  // build index 4: the tests' and benchmarks' track

void RegisterScenes(engine::World& world, const GameSetup& setup = {});

}  // namespace game
