// The track pieces beyond boxes and wedges: each kind reads with its own keys and refuses the others,
// its surface is a valid mesh whose end is where the level file says the car leaves it, a boost pad
// speeds a car up, and moving blocks move where and when they should.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/CarController.h"
#include "game/level/CarCatalogue.h"
#include "game/level/ContentReader.h"
#include "game/level/LevelCatalogue.h"
#include "game/level/LevelFile.h"
#include "game/level/TrackPieces.h"
#include "game/scenes/LevelTrial.h"
#include "support/ContentDir.h"

namespace game {
namespace {

using engine::Vec3;
using nlohmann::json;

// A level around one piece, read from text.
LevelDesc WithPiece(const std::string& piece) {
    const json j = json::parse(R"({"start": {"position": [0, 10.5, 0]}, "isJumpStatic": true,
        "pieces": [{"shape": "box", "material": "asphalt", "size": [12, 1, 400], "position": [0, 9.5, 150]}, )" +
                               piece + R"(],
        "triggers": [{"tag": "Finish", "size": [12, 4, 3], "position": [0, 12, 290]}],
        "drivingLine": [{"x": 0, "y": 10, "z": 0}, {"x": 0, "y": 10, "z": 300}]})");
    return LevelFile::Parse(j, "pieces.json");
}

std::string Refusal(const std::string& piece) {
    try {
        WithPiece(piece);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(TrackPieceFile, EachKindReadsItsOwnKeys) {
    const LevelDesc level = WithPiece(
        R"({"shape": "bank", "width": 10, "radius": 30, "angle": -90, "bank": 25, "position": [0, 10, 60]},
           {"shape": "halfpipe", "width": 8, "radius": 4, "length": 50, "position": [0, 10, 120]},
           {"shape": "boost", "size": [8, 0.1, 6], "strength": 45, "position": [0, 10, 20]},
           {"shape": "plank", "size": [3, 0.6, 20], "position": [0, 9.7, 200]},
           {"shape": "slider", "size": [3, 2, 2], "travel": [4, 0, 0], "period": 3, "phase": 0.5, "position": [0, 11, 90], "tag": "Fail"},
           {"shape": "swing", "size": [2, 2, 2], "arm": 6, "amplitude": 30, "position": [0, 18, 100]},
           {"shape": "loop", "width": 10, "radius": 8, "position": [0, 10, 250]})");
    ASSERT_EQ(level.pieces.size(), 8u);
    const LevelItem& bank = level.pieces[1];
    EXPECT_EQ(bank.shape, "bank");
    EXPECT_FLOAT_EQ(bank.angle, -90);
    EXPECT_FLOAT_EQ(bank.bank, 25);
    EXPECT_EQ(bank.material, "asphalt") << "a curve is road unless told otherwise";
    EXPECT_EQ(level.pieces[2].material, "concrete");
    EXPECT_FLOAT_EQ(level.pieces[3].strength, 45);
    EXPECT_EQ(level.pieces[3].material, "boost");
    EXPECT_EQ(level.pieces[4].material, "wood");
    EXPECT_EQ(level.pieces[5].travel, Vec3(4, 0, 0));
    EXPECT_FLOAT_EQ(level.pieces[5].phase, 0.5f);
    EXPECT_EQ(level.pieces[5].tag, "Fail");
    EXPECT_FLOAT_EQ(level.pieces[6].arm, 6);
    EXPECT_FLOAT_EQ(level.pieces[6].period, 4) << "the default period";
}

TEST(TrackPieceFile, AKeyThatIsNotTheKindsIsAMistake) {
    struct Case {
        const char* piece;
        const char* expected;
    } cases[] = {
        {R"({"shape": "box", "material": "asphalt", "size": [1, 1, 1], "radius": 4, "position": [0, 0, 0]})",
         "/pieces/1/radius (field \"radius\"): unknown key"},
        {R"({"shape": "bank", "width": 10, "radius": 30, "angle": 90, "size": [1, 1, 1], "position": [0, 0, 0]})",
         "/pieces/1/size (field \"size\"): unknown key"},
        {R"({"shape": "bank", "width": 10, "radius": 30, "position": [0, 0, 0]})", "(field \"angle\"): missing"},
        {R"({"shape": "bank", "width": 10, "radius": 30, "angle": 0, "position": [0, 0, 0]})", "a curve must turn"},
        {R"({"shape": "halfpipe", "width": 8, "radius": 4, "position": [0, 0, 0]})", "(field \"length\"): missing"},
        {R"({"shape": "loop", "width": 10, "radius": 1, "position": [0, 0, 0]})", "(field \"radius\")"},
        {R"({"shape": "boost", "size": [8, 0.1, 6], "tag": "Fail", "position": [0, 0, 0]})",
         "a boost pad cannot be a fail obstacle"},
        {R"({"shape": "slider", "size": [3, 2, 2], "position": [0, 0, 0]})", "(field \"travel\"): missing"},
        {R"({"shape": "swing", "size": [2, 2, 2], "travel": [1, 0, 0], "arm": 5, "position": [0, 0, 0]})",
         "(field \"travel\"): unknown key"},
        {R"({"shape": "slider", "size": [3, 2, 2], "travel": [1, 0, 0], "solid": false, "position": [0, 0, 0]})",
         "(field \"solid\"): unknown key"},
        {R"({"shape": "plank", "material": "glass", "size": [3, 1, 9], "position": [0, 0, 0]})",
         "(field \"material\"): \"glass\" is not one of"},
    };
    for (const Case& c : cases)
        EXPECT_NE(Refusal(c.piece).find(c.expected), std::string::npos) << c.piece << "\n" << Refusal(c.piece);
}

// The last row of a curved piece's surface is centred on the exit the level file is told about.
TEST(TrackPieceShape, TheSurfaceEndsAtItsExit) {
    const LevelDesc level = WithPiece(
        R"({"shape": "bank", "width": 10, "radius": 30, "angle": 90, "position": [0, 10, 60]},
           {"shape": "bank", "width": 8, "radius": 20, "angle": -135, "bank": 30, "position": [0, 10, 60]},
           {"shape": "halfpipe", "width": 8, "radius": 4, "length": 50, "position": [0, 10, 120]},
           {"shape": "loop", "width": 10, "radius": 8, "position": [0, 10, 250]})");
    for (size_t i = 1; i < level.pieces.size(); ++i) {
        const LevelItem& p = level.pieces[i];
        const auto mesh = TrackPieces::Surface(p);
        ASSERT_TRUE(mesh) << p.shape;
        EXPECT_TRUE(mesh->IsValid()) << p.shape;
        const TrackPieces::Exit exit = TrackPieces::ExitOf(p);
        float nearest = 1e9f;
        for (const Vec3& v : mesh->positions) nearest = std::min(nearest, glm::distance(v, exit.position));
        EXPECT_LT(nearest, p.width / 2 + 0.01f) << p.shape << ": no surface at the exit";
        // The car leaves on level road: the surface across the exit is at the entry's height.
        float low = 1e9f;
        for (const Vec3& v : mesh->positions)
            if (glm::distance(v, exit.position) < p.width / 2 + 0.01f) low = std::min(low, std::fabs(v.y));
        EXPECT_LT(low, 0.05f) << p.shape;
        if (p.shape == "bank") EXPECT_FLOAT_EQ(exit.yaw, p.angle);
        else EXPECT_FLOAT_EQ(exit.yaw, 0);
    }
    EXPECT_EQ(TrackPieces::Surface(level.pieces[0]), nullptr) << "a box is drawn as a box";
}

struct Built {
    engine::World world;
    engine::GameObject* root = nullptr;
    explicit Built(const LevelDesc& level) {
        world.AddSystem<engine::physics::PhysicsWorld>();
        root = LevelFile::Build(world, level);
        root->SetActive(true);
    }
    engine::GameObject* Piece(const char* name) {
        for (auto* c : root->transform.Children())
            if (c->gameObject().Name() == name) return &c->gameObject();
        return nullptr;
    }
};

TEST(TrackPieceAction, ABoostPadAddsItsStrengthToACarDrivingOverIt) {
    Built b(WithPiece(
        R"({"shape": "boost", "size": [8, 0.1, 4], "strength": 36, "position": [0, 10, 30], "name": "Pad"})"));
    engine::GameObject* car = nullptr;
    b.world.Build([&] { car = engine::vehicle::CarController::CreateCar(b.world, {}, {0, 10.6f, 10}); });
    car->GetComponent<engine::physics::Rigidbody>()->SetVelocity({0, 0, 15});
    float before = 0;
    // Measured while the car's nose is still short of the pad.
    for (int i = 0; i < 120 && car->transform.Position().z < 22; ++i) {
        b.world.Step(1.0 / 60);
        before = car->GetComponent<engine::physics::Rigidbody>()->Velocity().z;
    }
    for (int i = 0; i < 30; ++i) b.world.Step(1.0 / 60);
    const float after = car->GetComponent<engine::physics::Rigidbody>()->Velocity().z;
    EXPECT_NEAR(after - before, 10.0f, 1.5f) << "36 km/h is 10 m/s";
}

TEST(TrackPieceAction, BlocksSlideAndSwingOnTheirClock) {
    Built b(WithPiece(
        R"({"shape": "slider", "size": [3, 2, 2], "travel": [4, 0, 0], "period": 2, "position": [0, 11, 90], "name": "Slide"},
           {"shape": "swing", "size": [2, 2, 2], "arm": 6, "amplitude": 30, "period": 2, "position": [0, 18, 100], "name": "Swing"})"));
    engine::GameObject* slide = b.Piece("Slide");
    engine::GameObject* swing = b.Piece("Swing");
    ASSERT_TRUE(slide && swing);
    EXPECT_TRUE(slide->GetComponent<engine::physics::Rigidbody>()->IsKinematic());
    // A quarter period in: the slider at the end of its travel, the swing at its widest.
    while (b.world.time.Now() < 0.5 - 1e-6) b.world.Step(1.0 / 50);
    EXPECT_NEAR(slide->transform.Position().x, 2.0f, 0.05f);
    EXPECT_NEAR(swing->transform.Position().x, 6 * std::sin(glm::radians(30.0f)), 0.05f);
    EXPECT_NEAR(swing->transform.Position().y, 18 - 6 * std::cos(glm::radians(30.0f)), 0.05f);
    // Half a period: back through the middle, the swing hanging straight down.
    while (b.world.time.Now() < 1.0 - 1e-6) b.world.Step(1.0 / 50);
    EXPECT_NEAR(slide->transform.Position().x, 0.0f, 0.05f);
    EXPECT_NEAR(swing->transform.Position().y, 12.0f, 0.05f);
}

// A straight run-up of 150 m into a loop, and the exit deck where the piece says the car leaves it,
// with the finish on it; the driving line asks for `entryKmh` into the loop.
LevelDesc LoopLevel(float entryKmh) {
    const char* loop = R"({"shape": "loop", "width": 10, "radius": 8, "position": [0, 10, 150]})";
    json j = json::parse(R"({"isJumpStatic": true, "start": {"position": [0, 10.6, 4]},
        "pieces": [{"shape": "box", "material": "asphalt", "size": [10, 1, 152], "position": [0, 9.5, 74]}]})");
    j["pieces"].push_back(json::parse(loop));
    const TrackPieces::Exit exit = TrackPieces::ExitOf(WithPiece(loop).pieces[1]);
    const float x = exit.position.x, z = 150 + exit.position.z;
    j["pieces"].push_back(
        {{"shape", "box"}, {"material", "asphalt"}, {"size", {10, 1, 60}}, {"position", {x, 9.5, z + 30}}});
    j["triggers"] = json::array({{{"tag", "Finish"}, {"size", {10, 4, 3}}, {"position", {x, 12, z + 40}}},
                                 {{"tag", "Fail"}, {"size", {300, 4, 600}}, {"position", {0, -2.5, 100}}}});
    // Straight on into the loop (the wheel is held there), then to the exit.
    j["drivingLine"] = json::array({{{"x", 0}, {"y", 10}, {"z", 4}, {"speed", entryKmh}},
                                    {{"x", 0}, {"y", 10}, {"z", 172}, {"speed", entryKmh}},
                                    {{"x", x}, {"y", 10}, {"z", z + 1}, {"speed", 70}},
                                    {{"x", x}, {"y", 10}, {"z", z + 50}, {"speed", 60}}});
    return LevelFile::Parse(j, "loop.json");
}

LevelTrialResult DriveLoop(const LevelDesc& level, const engine::vehicle::CarTuning& car) {
    LevelTrialOptions options;
    options.timeLimit = 40;
    options.driver = [](engine::GameObject& o, const LevelDesc& l) {
        o.AddComponent<engine::vehicle::Autopilot>()->SetLine(l.drivingLine);
    };
    return DriveLevelTrial(level, car, options);
}

// Every car, the short and the long, the light and the heavy, goes round at the speed a level asks
// for; too slow, it cannot, so the loop carries no car over its top that physics would not.
TEST(TrackPieceAction, EveryCarGoesRoundALoopFastEnoughButNotASlowOne) {
    const CarCatalogue cars = CarCatalogue::Read(testing_support::ContentDir() + "/cars.json", "cars.json");
    const LevelDesc fast = LoopLevel(100), slow = LoopLevel(45);
    int tried = 0;
    for (const auto& car : cars.cars) {
        if (!car) continue;
        ++tried;
        const LevelTrialResult r = DriveLoop(fast, car->tuning);
        EXPECT_TRUE(r.complete) << car->name << ": " << r.why;
    }
    EXPECT_EQ(tried, 10);
    for (size_t i : {size_t{0}, size_t{9}}) {
        ASSERT_TRUE(cars.cars[i]);
        EXPECT_FALSE(DriveLoop(slow, cars.cars[i]->tuning).complete) << cars.cars[i]->name << " at 45 km/h";
    }
}

TEST(TrackPieceFile, ALoopNeedsTheInAirHoldOff) {
    try {
        LevelFile::Parse(json::parse(R"({"start": {"position": [0, 10.5, 0]},
            "pieces": [{"shape": "loop", "width": 10, "radius": 8, "position": [0, 10, 0]}]})"),
                         "loop.json");
        ADD_FAILURE() << "read without isJumpStatic";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("isJumpStatic"), std::string::npos) << e.what();
    }
}

TEST(LevelSetting, AListEntryMayNameItsWorld) {
    const LevelCatalogue ok =
        LevelCatalogue::Parse(json::parse(R"({"levels": [{"file": "a.json", "scene": "InGame1", "setting": "city"},
                                   {"file": "b.json", "scene": "InGame2"}], "levelScore": [1, 2]})"),
                              "levels.json");
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    EXPECT_EQ(ok.levels[0].setting, "city");
    EXPECT_EQ(ok.levels[1].setting, "");
    const LevelCatalogue bad = LevelCatalogue::Parse(
        json::parse(R"({"levels": [{"file": "a.json", "scene": "InGame1", "setting": "moon"}], "levelScore": [1]})"),
        "levels.json");
    EXPECT_NE(bad.error.find("setting"), std::string::npos) << bad.error;
}

}  // namespace
}  // namespace game
