#pragma once
// The level grid of the menu. For now only the level chosen last: the game scene plays it, and it
// lives in memory for the whole run (retries reload the game scene and keep it). The grid's page
// itself comes with the menu.
#include "engine/core/Component.h"

namespace game {

class LevelSelection : public engine::Component {
public:
    // 1-based; 0 until something chooses a level (the grid, or the command line).
    static inline int levelNumber = 0;
};

}  // namespace game
