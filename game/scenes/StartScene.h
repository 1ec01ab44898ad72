#pragma once
// The start scene (build index 0), loaded once at launch. A level or a car named on the command line
// starts that level directly (level 1 when only a car was named), chosen the way the level grid and
// the car page choose (LevelSelection::levelNumber, CarChoice::vehicleIndex); its game scene loads at the end
// of the first frame. Otherwise, with the promotion on, the start scene holds the kept-alive ad
// controller, configuration reader and popups, which hand over to the menu; without it the menu
// loads at the end of the first frame.
#include "game/scenes/GameSetup.h"

namespace engine {
class World;
}

namespace game {

void BuildStartScene(engine::World& world, const GameSetup& setup);

}  // namespace game
