#pragma once
// The game scenes "InGame1" (day over the sea) and "InGame2" (dusk over the canyon), built from the
// content folder: the scene's environment, every level of the level list (this scene's levels built
// and dressed, the other scene's as empty roots, so level n is always element n-1), the ten cars in
// their models, the level camera, the sound manager, the in-level UI and the run controller.
#include <string>

#include "game/scenes/GameSetup.h"

namespace engine {
class World;
}

namespace game {

inline constexpr const char* kGameScene1 = "InGame1";  // build index 2
inline constexpr const char* kGameScene2 = "InGame2";  // build index 3

void BuildGameScene(engine::World& world, const std::string& sceneName, const GameSetup& setup);

}  // namespace game
