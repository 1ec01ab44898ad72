#include "game/scenes/GameContent.h"

#include <map>
#include <memory>

namespace game {

std::string GameContent::SceneOf(int level) const {
    if (level >= 1 && level <= LevelCount() && !levelList.levels[level - 1].scene.empty())
        return levelList.levels[level - 1].scene;
    return "InGame1";
}

const GameContent& GameContent::Get(const std::string& contentDir) {
    static std::map<std::string, std::unique_ptr<GameContent>> cache;
    auto& slot = cache[contentDir];
    if (!slot) {
        slot = std::make_unique<GameContent>();
        slot->levelList = LevelCatalogue::Read(contentDir + "/levels.json", "levels.json");
        for (const LevelEntry& e : slot->levelList.levels)
            slot->levels.push_back(LevelFile::Read(contentDir + "/" + e.file, e.file));
        slot->cars = CarCatalogue::Read(contentDir + "/cars.json", "cars.json");
        slot->environments = EnvironmentLooks::Read(contentDir + "/environments.json", "environments.json");
    }
    return *slot;
}

}  // namespace game
