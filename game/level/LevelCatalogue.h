#pragma once
// The game's level list (content/levels.json): the level files in level order with the game scene
// that plays each, and the reward of each level. A game scene builds every entry so that level n is
// always its element n-1.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct LevelEntry {
    std::string file;     // under the content folder
    std::string scene;    // "InGame1" or "InGame2"
    std::string setting;  // the world around the track: "sea", "canyon" or "city"; the scene's own when empty
};

class LevelCatalogue {
public:
    std::vector<LevelEntry> levels;  // level n at n-1
    std::vector<int> levelScore;     // coin reward of level n at n-1
    std::string error;               // set when the list was refused (then both lists are empty)

    static LevelCatalogue Parse(const nlohmann::json& json, const std::string& name);
    static LevelCatalogue Read(const std::string& path, const std::string& name);
};

}  // namespace game
