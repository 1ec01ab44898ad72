#pragma once
// The start scene (build index 0), loaded once at launch. It chooses the level and the car the way
// the level grid and the car page do (LevelSelection::levelNumber, a CarSelection): the ones the
// command line named, else level 1 with car 0. A level named on the command line loads its game
// scene at the end of the first frame; otherwise the loading page runs first. Until the menu
// exists, the game opens on level 1 so.
#include "game/scenes/GameSetup.h"

namespace engine {
class World;
}

namespace game {

void BuildStartScene(engine::World& world, const GameSetup& setup);

}  // namespace game
