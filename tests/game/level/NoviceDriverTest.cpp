// The novice driver measures how forgiving the levels are, so it must be repeatable and must actually
// be a worse driver than the autopilot: the same seed drives the same run, other seeds differ, the
// teaching level is finished in most seeds and the last level only rarely.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/vehicle/NoviceDriver.h"
#include "game/level/CarCatalogue.h"
#include "game/level/LevelCatalogue.h"
#include "game/level/LevelFile.h"
#include "game/scenes/LevelTrial.h"
#include "support/ContentDir.h"

namespace game {
namespace {

const LevelCatalogue& Levels() {
    static const LevelCatalogue list =
        LevelCatalogue::Read(testing_support::ContentDir() + "/levels.json", "levels.json");
    return list;
}

std::optional<LevelDesc> Level(size_t index) {
    const std::string& file = Levels().levels.at(index).file;
    return LevelFile::Read(testing_support::ContentDir() + "/" + file, file);
}

const engine::vehicle::CarTuning& Car0() {
    static const CarCatalogue cars = CarCatalogue::Read(testing_support::ContentDir() + "/cars.json", "cars.json");
    return cars.cars.at(0)->tuning;
}

LevelTrialResult Novice(const LevelDesc& level, uint32_t seed) {
    LevelTrialOptions options;
    options.driver = [seed](engine::GameObject& car, const LevelDesc& l) {
        auto* novice = car.AddComponent<engine::vehicle::NoviceDriver>();
        novice->SetSeed(seed);
        novice->SetLine(l.drivingLine);
    };
    return DriveLevelTrial(level, Car0(), options);
}

int Finishes(const LevelDesc& level, int seeds) {
    int n = 0;
    for (int seed = 1; seed <= seeds; ++seed) n += Novice(level, static_cast<uint32_t>(seed)).complete;
    return n;
}

TEST(NoviceDriver, TheSameSeedDrivesTheSameRunAndOtherSeedsDiffer) {
    ASSERT_GE(Levels().levels.size(), 2u);
    const auto level = Level(1);
    ASSERT_TRUE(level);
    const LevelTrialResult a = Novice(*level, 3), b = Novice(*level, 3);
    EXPECT_EQ(a.complete, b.complete);
    EXPECT_DOUBLE_EQ(a.seconds, b.seconds);
    EXPECT_EQ(a.why, b.why);
    std::set<double> ends;
    for (uint32_t seed = 1; seed <= 5; ++seed) ends.insert(Novice(*level, seed).seconds);
    EXPECT_GT(ends.size(), 1u) << "five seeds, one run";
}

TEST(NoviceDriver, FinishesTheFirstLevelInMostSeeds) {
    const auto level = Level(0);
    ASSERT_TRUE(level);
    EXPECT_GE(Finishes(*level, 10), 8);
}

TEST(NoviceDriver, FinishesTheLastLevelRarely) {
    const auto level = Level(Levels().levels.size() - 1);
    ASSERT_TRUE(level);
    EXPECT_LE(Finishes(*level, 10), 2);
}

}  // namespace
}  // namespace game
