#include "game/level/LevelCatalogue.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/level/ContentReader.h"

namespace game {

LevelCatalogue LevelCatalogue::Parse(const nlohmann::json& json, const std::string& name) {
    LevelCatalogue out;
    try {
        const ContentNode root = ContentNode::Root(json, name);
        root.AllowKeys({"levels", "levelScore"});
        for (const ContentNode& n : root.Need("levels").Items(1)) {
            n.AllowKeys({"file", "scene", "setting"});
            out.levels.push_back({n.Need("file").String(), n.Need("scene").OneOf({"InGame1", "InGame2"}),
                                  n.Has("setting") ? n.Need("setting").OneOf({"sea", "canyon", "city"}) : ""});
        }
        for (const ContentNode& n : root.Need("levelScore").Items()) out.levelScore.push_back(n.Integer(0, 1000000));
        if (out.levelScore.size() < out.levels.size())
            engine::log::Get("Scene").warn("{}: levelScore has {} rewards for {} levels; the rest pay nothing", name,
                                           out.levelScore.size(), out.levels.size());
    } catch (const ContentError& e) {
        out = {};
        out.error = e.what();
        engine::log::Get("Scene").error("level list refused: {}", e.what());
    }
    return out;
}

LevelCatalogue LevelCatalogue::Read(const std::string& path, const std::string& name) {
    try {
        return Parse(ContentNode::Parse(ReadContentFile(path, name), name), name);
    } catch (const ContentError& e) {
        LevelCatalogue out;
        out.error = e.what();
        engine::log::Get("Scene").error("level list refused: {}", e.what());
        return out;
    }
}

}  // namespace game
