#include "game/scenes/GameContent.h"

#include <map>
#include <memory>

#include "engine/core/RegularFile.h"
#include "game/level/RunRecording.h"
#include "game/scenes/Scenes.h"

namespace game {

std::string GameContent::SceneOf(int level) const {
    // Level 1 reads entry 0; level 0 or one past the end falls through to the default.
    if (level >= 1 && level <= LevelCount() && !levelList.levels[level - 1].scene.empty())
        return levelList.levels[level - 1].scene;
    return "InGame1";
}

bool GameContent::Fits(const RunRecording& r, std::string& why) const {
    if (r.level == 0) {
        if (r.levelHash == HashBytes(kTestTrackScene)) return true;
        why = "another test track";
        return false;
    }
    if (r.level > LevelCount() || !levels[r.level - 1]) {
        why = "level " + std::to_string(r.level) + ", which this game does not have";
        return false;
    }
    if (r.levelHash != LevelHash(r.level)) {
        why = "another version of level " + std::to_string(r.level);
        return false;
    }
    if (r.car >= CarCount() || !cars.cars[r.car]) {
        why = "car " + std::to_string(r.car) + ", which this game does not have";
        return false;
    }
    if (r.tuningHash != TuningHash(cars.cars[r.car]->tuning)) {
        why = "car " + std::to_string(r.car) + " with other tuning";
        return false;
    }
    return true;
}

const GameContent& GameContent::Get(const std::string& contentDir) {
    static std::map<std::string, std::unique_ptr<GameContent>> cache;
    auto& slot = cache[contentDir];
    if (!slot) {
        slot = std::make_unique<GameContent>();
        slot->levelList = LevelCatalogue::Read(contentDir + "/levels.json", "levels.json");
        for (const LevelEntry& e : slot->levelList.levels) {
            slot->levels.push_back(LevelFile::Read(contentDir + "/" + e.file, e.file));
            // A run recorded on other content is refused rather than replayed wrong.
            std::string bytes;
            slot->levelHashes.push_back(engine::ReadRegularFile(contentDir + "/" + e.file, bytes) ? HashBytes(bytes)
                                                                                                  : 0);
        }
        slot->cars = CarCatalogue::Read(contentDir + "/cars.json", "cars.json");
        slot->environments = EnvironmentLooks::Read(contentDir + "/environments.json", "environments.json");
    }
    return *slot;
}

}  // namespace game
