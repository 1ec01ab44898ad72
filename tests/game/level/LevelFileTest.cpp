// Content files: the real level 1, the level list and the cars read whole; a file with a mistake is
// refused with one line naming the file, the place and the field, and nothing of it is built.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/store/Prefs.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/CarController.h"
#include "game/frontend/LevelSelection.h"
#include "game/level/CarCatalogue.h"
#include "game/level/ContentReader.h"
#include "game/level/GameManager.h"
#include "game/level/LevelCatalogue.h"
#include "game/level/LevelData.h"
#include "game/level/LevelFile.h"
#include "game/state/SaveData.h"

namespace testing_support {
namespace {

using nlohmann::json;

// A level that reads: the simple fixture level with `key` set to `value` (or removed when empty).
std::string WithKey(const std::string& key, const std::string& value) {
    json j = json::parse(SimpleLevelJson());
    if (value.empty()) j.erase(key);
    else j[key] = json::parse(value);
    return j.dump();
}

TEST(LevelFileRefusal, AMistakeNamesTheFileThePlaceAndTheField) {
    struct Case {
        std::string text;
        const char* expected;  // a fragment of the one line
    } cases[] = {
        {"{ \"start\": ", "bad.json: not valid JSON"},
        {"{ \"start\": 1e99999 }", "bad.json: not valid JSON: [json.exception.out_of_range.406] number overflow"},
        {WithKey("start", ""), "bad.json at /start (field \"start\"): missing"},
        {WithKey("start", R"({"postion": [0, 10, 0]})"), "at /start/postion (field \"postion\"): unknown key"},
        {WithKey("pieces", R"([{"shape": "box", "material": "asphalt", "size": [12, 0, 200], "position": [0, 9, 0]}])"),
         "at /pieces/0/size (field \"size\"): expected 3 numbers above 0"},
        {WithKey("pieces", R"([{"shape": "cone", "material": "asphalt", "size": [1, 1, 1], "position": [0, 9, 0]}])"),
         "at /pieces/0/shape (field \"shape\"): \"cone\" is not one of"},
        {WithKey("pieces", "[]"), "at /pieces (field \"pieces\"): expected at least 1 entries"},
        {WithKey("triggers", R"([{"tag": "Finnish", "size": [1, 1, 1], "position": [0, 0, 0]}])"),
         "at /triggers/0/tag (field \"tag\"): \"Finnish\" is not one of"},
        {WithKey("triggers", R"([{"tag": "Fail", "size": [1, 1, 1], "position": [0, 0, 0]}])"),
         "needs a \"Finish\" trigger"},
        {WithKey("stars", R"([[0, 11, 30], [0, "high", 40]])"), "at /stars/1/1 (field \"stars\"): expected a number"},
        {WithKey("drivingLine", R"([{"x": 0, "y": 10, "z": 0}])"),
         "at /drivingLine (field \"drivingLine\"): expected at least 2"},
        {WithKey("fogColor", "[200, 220, 255]"),
         "at /fogColor (field \"fogColor\"): the fog colour goes with a level sky"},
        {WithKey("sky", R"({"top": [300, 0, 0]})"),
         "at /sky/top/0 (field \"top\"): expected a whole number from 0 to 255"},
        {WithKey("getDownChecker", R"({"size": [1, 1, 1], "position": [0, 0, 0]})"), "only a level of gameType"},
        {WithKey("gameType", R"("getDownVehicles")"), "at /getDownVehicles (field \"getDownVehicles\"): missing"},
        {WithKey("effectCams", R"([{"position": [0, 0, 0], "fieldOfView": 400}])"), "at /effectCams/0/fieldOfView"},
        {WithKey("fog", R"({"mode": "linear", "start": 50, "end": 10})"),
         "at /fog/end (field \"end\"): must lie beyond start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string error;
        try {
            game::LevelFile::Parse(game::ContentNode::Parse(c.text, "levels/bad.json"), "levels/bad.json");
            ADD_FAILURE() << "accepted";
        } catch (const game::ContentError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(error.rfind("levels/bad.json", 0), 0u) << "starts with the file: " << error;
    }
}

class LevelFileBuild : public GameSceneFixture {};

TEST_F(LevelFileBuild, ARefusedFileBuildsNothingAndLogsOneLine) {
    const std::string dir = ::testing::TempDir();
    const std::string path = dir + "/broken-level.json";
    {
        FILE* f = fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        const std::string text = WithKey("start", R"({"position": [0, 10]})");
        fputs(text.c_str(), f);
        fclose(f);
    }
    LogCapture log;
    const size_t before = world.ObjectCount();
    EXPECT_EQ(game::LevelFile::Load(world, path, "levels/broken.json"), nullptr);
    EXPECT_EQ(world.ObjectCount(), before);
    EXPECT_TRUE(log.Contains("levels/broken.json at /start/position (field \"position\"): expected [x, y, z]"));
    EXPECT_EQ(log.CountAtLeast(spdlog::level::warn), 1u);
    EXPECT_EQ(game::LevelFile::Load(world, dir + "/no-such-level.json", "levels/missing.json"), nullptr);
    EXPECT_TRUE(log.Contains("levels/missing.json: cannot be read"));
}

TEST_F(LevelFileBuild, LevelOneOfTheGameReadsWholeAndIsInactiveUntilPlayed) {
    LogCapture log;
    auto level = game::LevelFile::Read(ContentDir() + "/levels/level01.json", "levels/level01.json");
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(log.CountAtLeast(spdlog::level::warn), 0u);
    engine::GameObject* root = game::LevelFile::Build(world, *level);
    EXPECT_FALSE(root->ActiveSelf());
    auto* data = root->GetComponent<game::LevelData>();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->startPos);
    EXPECT_EQ(data->gametype, game::LevelData::GameTypeEnum::none);
    int stars = 0, finish = 0;
    for (engine::Transform* t : root->transform.Children()) {
        stars += t->gameObject().CompareTag("Star");
        finish += t->gameObject().CompareTag("Finish");
    }
    EXPECT_GE(stars, 1);
    EXPECT_EQ(finish, 1);

    auto list = game::LevelCatalogue::Read(ContentDir() + "/levels.json", "levels.json");
    EXPECT_TRUE(list.error.empty()) << list.error;
    ASSERT_GE(list.levels.size(), 1u);
    EXPECT_EQ(list.levels[0].file, "levels/level01.json");
    EXPECT_GE(list.levelScore.size(), list.levels.size());
}

TEST(CarCatalogueRead, TenCarsReadWholeAndABrokenCarKeepsTheOthersIndices) {
    LogCapture log;
    auto cars = game::CarCatalogue::Read(ContentDir() + "/cars.json", "cars.json");
    EXPECT_TRUE(cars.errors.empty());
    ASSERT_EQ(cars.cars.size(), 10u);
    for (const auto& car : cars.cars) EXPECT_TRUE(car.has_value());
    EXPECT_EQ(cars.cars[0]->price, 0) << "car 0 is owned from the start";

    json broken = json::parse(R"({"cars": [
        {"name": "A", "price": 0, "ratings": {"maxSpeed": 50, "acceleration": 50, "handling": 50}, "tuning": {}},
        {"name": "B", "price": 10, "ratings": {"maxSpeed": 50, "acceleration": 50, "handling": 50}, "tuning": {"mass": "heavy"}},
        {"name": "C", "price": 20, "ratings": {"maxSpeed": 150, "acceleration": 50, "handling": 50}, "tuning": {}},
        {"name": "D", "price": 30, "ratings": {"maxSpeed": 50, "acceleration": 50, "handling": 50}, "tuning": {}, "look": {"nose": "long"}}
    ]})");
    auto partial = game::CarCatalogue::Parse(broken, "cars.json");
    ASSERT_EQ(partial.cars.size(), 4u);
    EXPECT_TRUE(partial.cars[0].has_value());
    EXPECT_FALSE(partial.cars[1].has_value());
    EXPECT_FALSE(partial.cars[2].has_value());
    EXPECT_FALSE(partial.cars[3].has_value());
    ASSERT_EQ(partial.errors.size(), 3u);
    EXPECT_NE(partial.errors[0].find("cars.json at /cars/1/tuning/mass (field \"mass\"): has the wrong type"),
              std::string::npos)
        << partial.errors[0];
    EXPECT_NE(partial.errors[1].find("at /cars/2/ratings/maxSpeed"), std::string::npos) << partial.errors[1];
    EXPECT_NE(partial.errors[2].find("at /cars/3/look/nose"), std::string::npos) << partial.errors[2];
}

// Level 1 as the game has it, with car 0 of the catalogue and the autopilot: it reaches the finish,
// and the reward of levels.json is paid once.
TEST_F(LevelFileBuild, TheAutopilotFinishesLevelOneAndIsPaidOnce) {
    auto level = game::LevelFile::Read(ContentDir() + "/levels/level01.json", "levels/level01.json");
    auto cars = game::CarCatalogue::Read(ContentDir() + "/cars.json", "cars.json");
    auto list = game::LevelCatalogue::Read(ContentDir() + "/levels.json", "levels.json");
    ASSERT_TRUE(level && !cars.cars.empty() && cars.cars[0]);
    game::LevelSelection::levelNumber = 1;
    GameSceneSetup setup;
    setup.levels = {*level};
    setup.levelScore = list.levelScore;
    setup.cars = {cars.cars[0]->tuning};
    Register(setup);
    Load();
    gm().HideHelpPopup();  // as a player closes it
    StepGameSeconds(0.2);
    ASSERT_TRUE(gm().myCar);
    auto* pilot = car().AddComponent<engine::vehicle::Autopilot>();
    pilot->line = level->drivingLine;
    int frames = 0;
    for (; frames < 60 * 60 && !gm().levelCompletePage->ActiveSelf(); ++frames) world.Step(kFrame);
    EXPECT_GT(car().transform.Position().z, 185) << "at the finish deck, after " << frames << " frames";
    EXPECT_TRUE(gm().levelCompletePage->ActiveSelf())
        << "finished within a minute; car at z = " << car().transform.Position().z;
    EXPECT_FALSE(gm().isLevelFail);
    StepGameSeconds(3);
    EXPECT_EQ(engine::store::Prefs::GetInt(game::SaveData::totalCoins), list.levelScore[0]);
}

}  // namespace
}  // namespace testing_support
