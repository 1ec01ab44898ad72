#pragma once
// On each level button of the grid: the game scene that plays the button's level.
#include "engine/core/Component.h"
#include "game/frontend/GameSceneEnum.h"

namespace game {

class GameSceneName : public engine::Component {
public:
    GameSceneEnum gamescenename = GameSceneEnum::inGame1;

    // "InGame1" for inGame1, "InGame2" for any other value.
    const char* SceneName() const { return gamescenename == GameSceneEnum::inGame1 ? "InGame1" : "InGame2"; }
};

}  // namespace game
