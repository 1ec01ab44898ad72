#pragma once
// The test track as a scene: the car on its proving ground above a green valley, a chase camera, sky
// and fog, a small HUD and a driving tune. Shown until the game's own scenes take over.
#include "engine/core/World.h"
#include "game/scenes/GameSetup.h"

namespace game {

void BuildDemoScene(engine::World& world, const GameSetup& setup);

}  // namespace game
