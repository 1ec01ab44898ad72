#pragma once
// The menu scene "Menu" (build index 1), built from the content folder: the main menu, the settings
// page, the car page with the ten 3D car models in a showroom behind it, the level grid (one button
// per level of the level list, naming the game scene that plays it) and the loading page.
//
// The way through the pages:
//   main menu:  PLAY -> car page; gear -> settings
//   settings:   back -> main menu
//   car page:   back -> main menu; SELECT (an owned car) -> level grid; BUY buys the car shown
//   level grid: back -> car page; an unlocked level -> loading page -> its game scene
// A return from a level opens on the car page with the car that was played.
#include "game/scenes/GameSetup.h"

namespace engine {
class World;
}

namespace game {

inline constexpr const char* kMenuScene = "Menu";  // build index 1

void BuildMenuScene(engine::World& world, const GameSetup& setup);

}  // namespace game
