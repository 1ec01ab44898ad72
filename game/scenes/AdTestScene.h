#pragma once
// The ad test scene: the ad controller exercised without the game. Six dummy pages that report
// themselves as the game's pages do, buttons that call single controller operations, the
// controller's status line, and an ads canvas that hiding the pages switches off.
#include "engine/core/World.h"
#include "game/scenes/GameSetup.h"

namespace game {

inline constexpr const char* kAdTestScene = "AdTest";

void BuildAdTestScene(engine::World& world, const GameSetup& setup);

}  // namespace game
