// Every level of content/levels.json is driven to its end by the autopilot along the level's own
// driving line, headless on the fixed 1/60 s frame: with car 0, with the slowest and with the fastest
// car of the catalogue. A run passes when the car reaches the "Finish" volume (or, on a get-down
// level, the checker has counted every target vehicle) within the time limit, without entering a
// "Fail" volume and without crashing into a solid "Fail" obstacle. A second table checks that the
// levels together use every rule a level can carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/CarController.h"
#include "game/level/CarCatalogue.h"
#include "game/level/LevelCatalogue.h"
#include "game/level/LevelFile.h"
#include "game/level/PlayerScript.h"
#include "game/level/VehicleGetDownChecker.h"
#include "game/scenes/GameSystems.h"
#include "support/ContentDir.h"

namespace game {
namespace {

using engine::GameObject;
using engine::vehicle::Autopilot;
using engine::vehicle::CarController;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kTimeLimit = 120;  // game seconds; the longest level takes well under half of it

const LevelCatalogue& Levels() {
    static const LevelCatalogue list =
        LevelCatalogue::Read(testing_support::ContentDir() + "/levels.json", "levels.json");
    return list;
}

const std::vector<std::optional<LevelDesc>>& LevelDescs() {
    static const std::vector<std::optional<LevelDesc>> descs = [] {
        std::vector<std::optional<LevelDesc>> out;
        for (const LevelEntry& e : Levels().levels)
            out.push_back(LevelFile::Read(testing_support::ContentDir() + "/" + e.file, e.file));
        return out;
    }();
    return descs;
}

const CarCatalogue& Cars() {
    static const CarCatalogue cars = CarCatalogue::Read(testing_support::ContentDir() + "/cars.json", "cars.json");
    return cars;
}

// What the car met on its way: the tagged volumes and solids a level's rules react to.
class RunWatcher : public engine::Component {
public:
    bool finished = false, failed = false, crashed = false, parked = false;
    double finishTime = 0;
    std::string failedAt;
    int stars = 0;

protected:
    void OnTriggerEnter(const engine::Contact& contact) override {
        const GameObject& other = *contact.other;
        if (other.CompareTag("Finish") && !failed && !finished) {
            finished = true;
            finishTime = world().time.Now();
        } else if (other.CompareTag("Fail") && !finished) {
            failed = true;
            failedAt = Where();
        } else if (other.CompareTag("Star")) {
            ++stars;
        } else if (other.CompareTag("Park")) {
            parked = true;
            // As in the game: the car stops where it stands.
            if (auto* body = gameObject().GetComponent<engine::physics::Rigidbody>()) body->SetKinematic(true);
        }
    }
    void OnCollisionEnter(const engine::Contact& contact) override {
        if (!contact.other->CompareTag("Fail")) return;
        crashed = true;
        failedAt = "crashed into " + contact.other->Name() + " " + Where();
    }

private:
    std::string Where() const {
        const engine::Vec3 p = transform().Position();
        char text[96];
        std::snprintf(text, sizeof text, "at (%.1f, %.1f, %.1f), %.1f s", p.x, p.y, p.z, world().time.Now());
        return text;
    }
};

struct RunResult {
    bool complete = false, failed = false, crashed = false;
    double seconds = 0;
    int stars = 0, getDownLeft = 0;
    std::string why;
};

// The level built from its file as the game builds it, the car on its start point, the autopilot
// driving and the car's rules (the in-air hold) on.
RunResult Drive(const LevelDesc& level, const engine::vehicle::CarTuning& tuning) {
    engine::World world;
    AddGameSystems(world, {.audioDevice = false});
    GameObject* root = LevelFile::Build(world, level);
    root->SetActive(true);
    const engine::Vec3 startAt = level.start.position;
    const engine::Quat startRot = engine::Quat(glm::radians(level.start.rotation));
    GameObject* car = nullptr;
    RunWatcher* watcher = nullptr;
    world.Build([&] {
        car = CarController::CreateCar(world, tuning, startAt, startRot);
        car->AddComponent<PlayerScript>();
        watcher = car->AddComponent<RunWatcher>();
        car->AddComponent<Autopilot>()->line = level.drivingLine;
    });
    VehicleGetDownChecker* checker = nullptr;
    for (auto* c : world.FindObjectsOfType<VehicleGetDownChecker>()) checker = c;

    RunResult r;
    while (world.time.Now() < kTimeLimit) {
        world.Step(kFrame);
        if (watcher->failed || watcher->crashed) break;
        if (watcher->finished) {
            r.complete = true;
            r.seconds = watcher->finishTime;
            break;
        }
        if (checker && world.time.Now() > 0.5 && checker->_getDownCount <= 0) {
            r.complete = true;
            r.seconds = world.time.Now();
            break;
        }
    }
    if (checker) r.getDownLeft = checker->_getDownCount;
    r.failed = watcher->failed;
    r.crashed = watcher->crashed;
    r.stars = watcher->stars;
    r.why = watcher->failedAt.empty() ? "ended at z = " + std::to_string(car->transform.Position().z) +
                                            ", y = " + std::to_string(car->transform.Position().y)
                                      : watcher->failedAt;
    return r;
}

struct CheckCase {
    size_t level;  // 0-based
    size_t car;
};

// Car 0, the slowest and the fastest car (by tuned top speed, which the ratings test measures).
std::vector<size_t> CheckedCars() {
    const auto& cars = Cars().cars;
    if (cars.empty() || !cars[0]) return {0};
    size_t slow = 0, fast = 0;
    for (size_t i = 0; i < cars.size(); ++i) {
        if (!cars[i]) continue;
        if (cars[i]->tuning.topSpeedKmh < cars[slow]->tuning.topSpeedKmh) slow = i;
        if (cars[i]->tuning.topSpeedKmh > cars[fast]->tuning.topSpeedKmh) fast = i;
    }
    std::vector<size_t> out{0};
    for (size_t i : {slow, fast})
        if (std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
    return out;
}

std::vector<CheckCase> AllCases() {
    std::vector<CheckCase> out;
    for (size_t l = 0; l < std::max<size_t>(Levels().levels.size(), 1); ++l)
        for (size_t c : CheckedCars()) out.push_back({l, c});
    return out;
}

std::string CaseName(const ::testing::TestParamInfo<CheckCase>& info) {
    char level[16];
    std::snprintf(level, sizeof level, "Level%02zu_", info.param.level + 1);
    const auto& cars = Cars().cars;
    const bool named = info.param.car < cars.size() && cars[info.param.car];
    return level + (named ? cars[info.param.car]->name : "Car" + std::to_string(info.param.car));
}

class LevelChecker : public ::testing::TestWithParam<CheckCase> {};

TEST_P(LevelChecker, TheAutopilotFinishesWithoutFailing) {
    const CheckCase c = GetParam();
    ASSERT_TRUE(Levels().error.empty()) << Levels().error;
    ASSERT_LT(c.level, LevelDescs().size()) << "levels.json lists no level";
    ASSERT_TRUE(LevelDescs()[c.level]) << Levels().levels[c.level].file << " was refused";
    ASSERT_LT(c.car, Cars().cars.size());
    ASSERT_TRUE(Cars().cars[c.car]);
    const LevelDesc& level = *LevelDescs()[c.level];
    const RunResult r = Drive(level, Cars().cars[c.car]->tuning);
    RecordProperty("seconds", std::to_string(r.seconds));
    std::printf("%s with %s: %s in %.1f s, %d of %zu stars\n", level.file.c_str(), Cars().cars[c.car]->name.c_str(),
                r.complete ? "complete" : "not complete", r.seconds, r.stars, level.stars.size());
    EXPECT_FALSE(r.failed) << "entered a \"Fail\" volume " << r.why;
    EXPECT_FALSE(r.crashed) << r.why;
    EXPECT_TRUE(r.complete) << "not finished within " << kTimeLimit << " s: " << r.why << ", get-down left "
                            << r.getDownLeft;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelChecker, ::testing::ValuesIn(AllCases()), CaseName);

// The rules the levels carry, each somewhere in the list (or, for stars and fail volumes, everywhere).
TEST(LevelContent, EveryLevelReadsAndIsPaid) {
    ASSERT_TRUE(Levels().error.empty()) << Levels().error;
    ASSERT_GE(Levels().levels.size(), 12u);
    ASSERT_EQ(Levels().levelScore.size(), Levels().levels.size());
    for (size_t i = 0; i < LevelDescs().size(); ++i) {
        EXPECT_TRUE(LevelDescs()[i]) << Levels().levels[i].file;
        EXPECT_GT(Levels().levelScore[i], 0) << "level " << i + 1;
        if (i > 0) {
            EXPECT_GE(Levels().levelScore[i], Levels().levelScore[i - 1]) << "harder levels pay as much or more";
        }
        const std::string& scene = Levels().levels[i].scene;
        EXPECT_TRUE(scene == "InGame1" || scene == "InGame2") << scene;
    }
}

TEST(LevelContent, EveryLevelHasStarsAndAFailVolumeUnderItsStart) {
    for (const auto& level : LevelDescs()) {
        if (!level) continue;
        EXPECT_FALSE(level->stars.empty()) << level->file;
        bool below = false;
        for (const LevelItem& t : level->triggers)
            if (t.tag == "Fail" && t.position.y + t.size.y / 2 < level->start.position.y - 1 &&
                std::abs(t.position.x - level->start.position.x) < t.size.x / 2 &&
                std::abs(t.position.z - level->start.position.z) < t.size.z / 2)
                below = true;
        EXPECT_TRUE(below) << level->file << ": no fail volume under the track at the start";
    }
}

struct RuleCase {
    const char* rule;
    bool (*uses)(const LevelDesc&, size_t index);
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.rule; }

class LevelRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(LevelRules, SomeLevelUsesIt) {
    bool used = false;
    for (size_t i = 0; i < LevelDescs().size(); ++i)
        if (LevelDescs()[i] && GetParam().uses(*LevelDescs()[i], i)) used = true;
    EXPECT_TRUE(used) << GetParam().rule;
}

bool HasTrigger(const LevelDesc& l, const char* tag) {
    return std::any_of(l.triggers.begin(), l.triggers.end(), [&](const LevelItem& t) { return t.tag == tag; });
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LevelRules,
    ::testing::Values(
        RuleCase{"FailVolumeInAPit",
                 [](const LevelDesc& l, size_t) {
                     return std::count_if(l.triggers.begin(), l.triggers.end(),
                                          [](const LevelItem& item) { return item.tag == "Fail"; }) > 1;
                 }},
        RuleCase{"SolidFailObstacle",
                 [](const LevelDesc& l, size_t) {
                     return std::any_of(l.pieces.begin(), l.pieces.end(),
                                        [](const LevelItem& p) { return p.tag == "Fail"; });
                 }},
        RuleCase{"LevelOneWithoutIntro", [](const LevelDesc& l, size_t i) { return i == 0 && !l.intro; }},
        RuleCase{"IntroWithTheFinalPush", [](const LevelDesc& l, size_t) { return l.intro && l.intro->showLastAnim; }},
        RuleCase{"AiCarTrigger",
                 [](const LevelDesc& l, size_t) { return HasTrigger(l, "AiCarTrigger") && !l.effectCams.empty(); }},
        RuleCase{"CameraEffectVolume",
                 [](const LevelDesc& l, size_t) { return !l.cameraEffects.empty() && !l.effectCams.empty(); }},
        RuleCase{"EmptyEffectCameraSlot",
                 [](const LevelDesc& l, size_t) {
                     return std::any_of(l.effectCams.begin(), l.effectCams.end(), [](const auto& c) { return !c; });
                 }},
        RuleCase{"GetDownVehicles",
                 [](const LevelDesc& l, size_t) {
                     return l.gameType == LevelData::GameTypeEnum::getDownVehicles && l.getDownChecker &&
                            !l.getDownVehicles.empty();
                 }},
        RuleCase{"ParkZone", [](const LevelDesc& l, size_t) { return HasTrigger(l, "Park"); }},
        RuleCase{"JumpStatic", [](const LevelDesc& l, size_t) { return l.isJumpStatic; }},
        RuleCase{"Loop",
                 [](const LevelDesc& l, size_t) {
                     return std::any_of(l.pieces.begin(), l.pieces.end(),
                                        [](const LevelItem& p) { return p.shape == "loop"; });
                 }},
        RuleCase{"LevelSky", [](const LevelDesc& l, size_t) { return l.sky.has_value(); }},
        // Level 6 is played with a far clip plane of 65: its fog must hide the world well before that.
        RuleCase{"MistOnLevelSix",
                 [](const LevelDesc& l, size_t i) {
                     if (i != 5 || !l.fog) return false;
                     const LevelFog& f = *l.fog;
                     using engine::render::FogMode;
                     if (f.mode == FogMode::Linear) return f.end <= 65;
                     const float left = f.mode == FogMode::Exponential ? std::exp(-f.density * 65)
                                                                       : std::exp(-(f.density * 65) * (f.density * 65));
                     return left < 0.1f;
                 }},
        RuleCase{"BothGameScenes",
                 [](const LevelDesc&, size_t i) {
                     return i == 0 &&
                            std::any_of(Levels().levels.begin(), Levels().levels.end(),
                                        [](const LevelEntry& e) { return e.scene == "InGame2"; }) &&
                            std::any_of(Levels().levels.begin(), Levels().levels.end(),
                                        [](const LevelEntry& e) { return e.scene == "InGame1"; });
                 }}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.rule); });

}  // namespace
}  // namespace game
