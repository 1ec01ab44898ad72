#pragma once
// How the program asks the game to start: straight into a level with a car, and who drives.
#include <optional>

namespace game {

struct GameSetup {
    std::optional<int> level;  // 1-based
    std::optional<int> car;    // 0-based
    bool autopilot = false;
};

}  // namespace game
