#pragma once
// A button that opens one fixed sibling game's store page (the settings' "promotion.gameOverPackage").
#include "engine/core/Component.h"

namespace game {

class GameOverAd : public engine::Component {
public:
    void GameOverAdLink();
};

}  // namespace game
