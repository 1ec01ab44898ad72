// The best run per level and car: which of two runs is better, what is kept, and that a run not
// better (or not complete) leaves the kept file and the best-time keys as they were.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/AppIdentity.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "game/level/BestRuns.h"
#include "game/state/SaveData.h"
#include "support/TempDir.h"

namespace game {
namespace {

using Outcome = RunRecording::Outcome;
using engine::store::Prefs;

RunRecording MakeRun(Outcome outcome, int stars, uint32_t millis, int car = 1) {
    RunRecording r;
    r.level = 3;
    r.car = car;
    r.levelHash = 11;
    r.tuningHash = 22;
    r.outcome = outcome;
    r.stars = stars;
    r.runMillis = millis;
    r.goStep = 0;
    r.inputs.resize(10);
    r.poses.resize(2);
    return r;
}

class BestRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::platform::AppIdentity::SetDataDir(dir_.Path());
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
    }
    void TearDown() override {
        BestRuns::WaitWritten();  // before the folder goes
        engine::store::PreferenceStore::SetCurrent(nullptr);
        engine::platform::AppIdentity::SetDataDir({});
    }
    static std::string Bytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    testing_support::TempDir dir_;
};

TEST_F(BestRunsTest, CompleteFirstThenMostStarsThenTheShortestTime) {
    struct Case {
        RunRecording a, b;
        bool aBetter;
    };
    const std::vector<Case> cases = {
        {MakeRun(Outcome::Complete, 0, 90000), MakeRun(Outcome::Fail, 5, 1000), true},
        {MakeRun(Outcome::Fail, 5, 1000), MakeRun(Outcome::Complete, 0, 90000), false},
        {MakeRun(Outcome::Complete, 3, 30000), MakeRun(Outcome::Complete, 2, 20000), true},
        {MakeRun(Outcome::Complete, 2, 20000), MakeRun(Outcome::Complete, 2, 20001), true},
        {MakeRun(Outcome::Complete, 2, 20000), MakeRun(Outcome::Complete, 2, 20000), false},  // a tie keeps the old
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(BestRuns::Better(cases[i].a, cases[i].b), cases[i].aBetter) << i;
}

TEST_F(BestRunsTest, OnlyABetterCompletedRunReplacesTheKeptOne) {
    const auto file = BestRuns::FileOf(3, 1);
    EXPECT_EQ(file, dir_.Path() / "ghosts" / "level-3-car-1.ghost");
    EXPECT_FALSE(BestRuns::Consider(MakeRun(Outcome::Fail, 4, 5000)));  // a failed run is never a best
    EXPECT_FALSE(std::filesystem::exists(file));

    ASSERT_TRUE(BestRuns::Consider(MakeRun(Outcome::Complete, 2, 30000)));
    BestRuns::WaitWritten();
    EXPECT_EQ(Prefs::GetInt(SaveData::BestTime(3, 1)), 30000);
    EXPECT_EQ(Prefs::GetInt(SaveData::BestTime(3)), 30000);
    EXPECT_TRUE(BestRuns::LastOffer().newBest);
    EXPECT_EQ(BestRuns::LastOffer().previousBestMillis, -1);
    const std::string kept = Bytes(file);

    // Fewer stars though faster: the file and the car's key stay; the level's fastest time moves.
    EXPECT_FALSE(BestRuns::Consider(MakeRun(Outcome::Complete, 1, 25000)));
    BestRuns::WaitWritten();
    EXPECT_EQ(Bytes(file), kept);
    EXPECT_EQ(Prefs::GetInt(SaveData::BestTime(3, 1)), 30000);
    EXPECT_EQ(Prefs::GetInt(SaveData::BestTime(3)), 25000);
    EXPECT_TRUE(BestRuns::LastOffer().newBest);
    EXPECT_EQ(BestRuns::LastOffer().previousBestMillis, 30000);

    // More stars: kept.
    ASSERT_TRUE(BestRuns::Consider(MakeRun(Outcome::Complete, 3, 40000)));
    BestRuns::WaitWritten();
    EXPECT_EQ(Prefs::GetInt(SaveData::BestTime(3, 1)), 40000);
    EXPECT_FALSE(BestRuns::LastOffer().newBest);
    const auto best = BestRuns::Best(3, 1, 11, 22);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->stars, 3);
    // Kept for another version of the level or the car: not raced, and the next run replaces it.
    EXPECT_FALSE(BestRuns::Best(3, 1, 12, 22));
    EXPECT_FALSE(BestRuns::Best(3, 1, 11, 23));
    RunRecording newLevel = MakeRun(Outcome::Complete, 0, 60000);
    newLevel.levelHash = 12;
    EXPECT_TRUE(BestRuns::Consider(newLevel));
}

TEST_F(BestRunsTest, ADamagedKeptFileIsReplacedAndNeverRaced) {
    const auto file = BestRuns::FileOf(3, 1);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "SKYGHOST damaged";
    EXPECT_FALSE(BestRuns::Best(3, 1, 11, 22));
    EXPECT_TRUE(BestRuns::Consider(MakeRun(Outcome::Complete, 0, 90000)));
    BestRuns::WaitWritten();
    EXPECT_TRUE(BestRuns::Best(3, 1, 11, 22));
}

// The file is written off the frame; a run kept whose file cannot be written (here the ghosts folder
// is a file) stays the best run for the rest of this run of the game: raced, and measured against,
// so a slower run does not take its place, and the next better run is written once it can be.
TEST_F(BestRunsTest, AKeptRunWhoseFileFailsStaysTheBestForThisRun) {
    const auto file = BestRuns::FileOf(3, 1);
    std::ofstream(file.parent_path()) << "not a folder";
    ASSERT_TRUE(BestRuns::Consider(MakeRun(Outcome::Complete, 3, 30000)));
    BestRuns::WaitWritten();
    EXPECT_FALSE(std::filesystem::exists(file));
    auto best = BestRuns::Best(3, 1, 11, 22);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->runMillis, 30000u);
    EXPECT_FALSE(BestRuns::Consider(MakeRun(Outcome::Complete, 3, 35000)));

    std::filesystem::remove(file.parent_path());
    ASSERT_TRUE(BestRuns::Consider(MakeRun(Outcome::Complete, 3, 29000)));
    BestRuns::WaitWritten();
    std::string why;
    const auto onDisk = RunRecording::Read(file, why);
    ASSERT_TRUE(onDisk) << why;
    EXPECT_EQ(onDisk->runMillis, 29000u);
}

}  // namespace
}  // namespace game
