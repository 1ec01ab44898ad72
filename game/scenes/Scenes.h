#pragma once
// Registers every scene of the game with the world, by name and build index.
#include "engine/core/World.h"
#include "game/scenes/GameSetup.h"

namespace game {

inline constexpr const char* kStartScene = "Start";  // build index 0, loaded once at launch

void RegisterScenes(engine::World& world, const GameSetup& setup = {});

}  // namespace game
