#pragma once
// The content a game scene is built from, read once per content folder and kept for the run (a retry
// rebuilds the scene without reading the files again): the level list with its rewards, every level
// file (nullopt where one was refused), the car catalogue and the scenes' environment looks.
#include <optional>
#include <string>
#include <vector>

#include "game/level/CarCatalogue.h"
#include "game/level/LevelCatalogue.h"
#include "game/level/LevelFile.h"
#include "game/scenes/EnvironmentLook.h"

namespace game {

struct GameContent {
    LevelCatalogue levelList;
    std::vector<std::optional<LevelDesc>> levels;  // level n at n-1, as levelList.levels
    CarCatalogue cars;
    EnvironmentLooks environments;

    int LevelCount() const { return static_cast<int>(levelList.levels.size()); }
    int CarCount() const { return static_cast<int>(cars.cars.size()); }
    // The game scene that plays level n ("InGame1" when the list does not say).
    std::string SceneOf(int level) const;

    static const GameContent& Get(const std::string& contentDir);
};

}  // namespace game
