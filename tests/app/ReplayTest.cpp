// Replays through the program itself: an autopilot run recorded with --record and driven again with
// --replay verifies; the same recording with one input sample changed does not; a file that cannot
// be replayed ends the run with status 2 and one log line naming the file and the reason.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "game/level/RunRecording.h"
#include "game/scenes/GameContent.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"

namespace {

class ReplayTest : public ::testing::Test {
protected:
    app::Options Headless(const std::string& name) const {
        app::Options o;
        o.headless = true;
        o.offline = true;
        o.contentDir = testing_support::ContentDir();
        o.dataDir = dir_.Path() / name;
        o.reportFile = dir_.Path() / (name + ".json");
        return o;
    }
    static nlohmann::json Report(const app::Options& o) {
        std::ifstream in(o.reportFile);
        return nlohmann::json::parse(in, nullptr, false);
    }
    static std::string Log(const app::Options& o) {
        std::ifstream in(o.dataDir / "skyway-stunts.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Level 7 with car 1: the shortest of the autopilot's runs.
    game::RunRecording Record() const {
        app::Options o = Headless("record");
        o.level = 7;
        o.car = 1;
        o.autopilot = true;
        o.quitAfter = 60;
        o.recordFile = dir_.Path() / "run.ghost";
        EXPECT_EQ(app::Application(o).Run(), 0);
        std::string why;
        auto r = game::RunRecording::Read(o.recordFile, why);
        EXPECT_TRUE(r) << why;
        return r ? *r : game::RunRecording{};
    }
    app::Options Replay(const game::RunRecording& r, const std::string& name) const {
        app::Options o = Headless(name);
        o.replayFile = dir_.Path() / (name + ".ghost");
        std::string why;
        EXPECT_TRUE(r.Write(o.replayFile, why)) << why;
        return o;
    }

    testing_support::TempDir dir_;
};

TEST_F(ReplayTest, ARecordedRunReplaysToTheBitAndOneChangedInputDoesNot) {
    const game::RunRecording recorded = Record();
    ASSERT_EQ(recorded.outcome, game::RunRecording::Outcome::Complete);
    ASSERT_GT(recorded.goStep, 0);

    const app::Options same = Replay(recorded, "same");
    ASSERT_EQ(app::Application(same).Run(), 0);
    const auto report = Report(same);
    EXPECT_EQ(report.value("replayOf", ""), same.replayFile.string());
    EXPECT_EQ(report.value("outcome", ""), "complete");
    EXPECT_EQ(report.value("stars", -1), recorded.stars);
    EXPECT_DOUBLE_EQ(report.value("runSeconds", 0.0), recorded.runMillis / 1000.0);
    EXPECT_TRUE(report.value("replayVerified", false)) << report.dump();

    // One step of steering, two seconds after "GO", a little to the left.
    game::RunRecording changed = recorded;
    game::RunInput& sample = changed.inputs[changed.goStep + 100];
    sample.steer = sample.steer > -0.8f ? sample.steer - 0.15f : sample.steer + 0.15f;
    const app::Options other = Replay(changed, "changed");
    ASSERT_EQ(app::Application(other).Run(), 0);
    EXPECT_FALSE(Report(other).value("replayVerified", true)) << Report(other).dump();
    EXPECT_NE(Log(other).find("differs from its recording"), std::string::npos);
}

TEST_F(ReplayTest, TheBestRunIsKeptAndItsGhostLeavesTheNextRunAsItWas) {
    app::Options o = Headless("best");
    o.level = 7;
    o.car = 1;
    o.autopilot = true;
    o.quitAfter = 60;
    const auto bytes = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    o.recordFile = dir_.Path() / "first.ghost";
    ASSERT_EQ(app::Application(o).Run(), 0);
    const std::string first = bytes(o.recordFile);
    EXPECT_EQ(bytes(o.dataDir / "ghosts" / "level-7-car-1.ghost"), first);

    // The second run races the first one's ghost and drives the same, to the bit.
    o.recordFile = dir_.Path() / "second.ghost";
    ASSERT_EQ(app::Application(o).Run(), 0);
    EXPECT_NE(Log(o).find("racing the ghost of the best run of level 7 with car 1"), std::string::npos);
    EXPECT_EQ(bytes(o.recordFile), first);

    // A friend's file of another level: one line, and the level runs without a ghost.
    std::string why;
    auto other = game::RunRecording::Read(dir_.Path() / "first.ghost", why);
    ASSERT_TRUE(other) << why;
    other->level = 3;
    o.ghostFile = dir_.Path() / "friend.ghost";
    ASSERT_TRUE(other->Write(o.ghostFile, why)) << why;
    o.recordFile = dir_.Path() / "third.ghost";
    ASSERT_EQ(app::Application(o).Run(), 0);
    EXPECT_NE(Log(o).find("ghost " + o.ghostFile.string() + " refused: a run of level 3, not of level 7"),
              std::string::npos);
    EXPECT_EQ(bytes(o.recordFile), first);
}

TEST_F(ReplayTest, AFileThatCannotBeReplayedEndsTheRunWithStatus2AndOneLine) {
    // A recording that fits the content but for the one thing each case changes.
    const game::GameContent& content = game::GameContent::Get(testing_support::ContentDir());
    game::RunRecording run;
    run.level = 7;
    run.car = 1;
    run.levelHash = content.LevelHash(7);
    run.tuningHash = game::TuningHash(content.cars.cars[1]->tuning);
    struct Case {
        const char* name;
        std::function<void(game::RunRecording&)> change;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"otherlevel", [](game::RunRecording& r) { r.levelHash ^= 1; }, "another version of level 7"},
        {"nolevel", [](game::RunRecording& r) { r.level = 999; }, "level 999, which this game does not have"},
        {"othertuning", [](game::RunRecording& r) { r.tuningHash ^= 1; }, "car 1 with other tuning"},
    };
    for (const Case& c : cases) {
        game::RunRecording r = run;
        c.change(r);
        app::Options o = Replay(r, c.name);
        EXPECT_EQ(app::Application(o).Run(), 2) << c.name;
        const std::string log = Log(o);
        const std::string line = "replay " + o.replayFile.string() + " refused: ";
        EXPECT_NE(log.find(line + c.reason), std::string::npos) << log;
        EXPECT_FALSE(std::filesystem::exists(o.reportFile)) << c.name;
    }
    // A file that is not a recording at all.
    app::Options o = Headless("garbage");
    o.replayFile = dir_.Path() / "garbage.ghost";
    std::ofstream(o.replayFile) << "SKYGHOST but nothing more";
    EXPECT_EQ(app::Application(o).Run(), 2);
    EXPECT_NE(Log(o).find("replay " + o.replayFile.string() + " refused: damaged: no HEAD section"), std::string::npos);
}

}  // namespace
