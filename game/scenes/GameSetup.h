#pragma once
// How the program asks the game to start: straight into a level with a car, and who drives.
#include <optional>
#include <string>

namespace game {

struct GameSetup {
    std::optional<int> level;            // 1-based; unset: level 1 after the opening's loading page
    std::optional<int> car;              // 0-based; unset: car 0
    bool autopilot = false;              // the autopilot drives the player's car and closes the level's prompts
    std::string contentDir = "content";  // the folder of levels.json, levels/ and cars.json
};

}  // namespace game
