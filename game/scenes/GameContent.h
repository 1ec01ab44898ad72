#pragma once
// The content a game scene is built from, read once per content folder and kept for the run (a retry
// rebuilds the scene without reading the files again): the level list with its rewards, every level
// file (nullopt where one was refused), the car catalogue and the scenes' environment looks.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/level/CarCatalogue.h"
#include "game/level/LevelCatalogue.h"
#include "game/level/LevelFile.h"
#include "game/scenes/EnvironmentLook.h"

namespace game {

struct RunRecording;

struct GameContent {
    LevelCatalogue levelList;
    std::vector<std::optional<LevelDesc>> levels;  // level n at n-1, as levelList.levels
    std::vector<uint64_t> levelHashes;             // of each level file's bytes, at n-1 (0: unreadable)
    CarCatalogue cars;
    EnvironmentLooks environments;

    int LevelCount() const { return static_cast<int>(levelList.levels.size()); }
    uint64_t LevelHash(int level) const {
        return level >= 1 && level <= static_cast<int>(levelHashes.size()) ? levelHashes[level - 1] : 0;
    }
    int CarCount() const { return static_cast<int>(cars.cars.size()); }
    // The game scene that plays level n ("InGame1" when the list does not say).
    std::string SceneOf(int level) const;

    // Whether `recording` was made on this content: its level (0 the test track) and car exist and
    // their hashes match; false with the reason in `why`.
    bool Fits(const RunRecording& recording, std::string& why) const;

    static const GameContent& Get(const std::string& contentDir);
};

}  // namespace game
