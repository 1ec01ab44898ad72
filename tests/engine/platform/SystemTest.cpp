#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "engine/platform/AppIdentity.h"
#include "engine/platform/InstalledApps.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using namespace engine::platform;

TEST(ReachabilityTest, ForcedAnswerWinsUntilCleared) {
    Reachability::Force(NetworkReachability::NotReachable);
    EXPECT_EQ(Reachability::Current(), NetworkReachability::NotReachable);
    Reachability::Force(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Reachability::Current(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // An empty optional removes the forced answer; without this it would stay in force for later
    // tests in the process.
    Reachability::Force(std::nullopt);
    // The machine's own answer: one of the two a desktop gives.
    const NetworkReachability real = Reachability::Current();
    // Either answer passes, because the test cannot know whether the machine running it is online.
    EXPECT_TRUE(real == NetworkReachability::NotReachable || real == NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(InstalledAppsTest, DesktopHasNoStoreApps) {
    EXPECT_FALSE(InstalledApps::IsInstalled("rid.idarozaridov.velmoraracing"));
    EXPECT_FALSE(InstalledApps::IsInstalled(""));
}

TEST(SettingsTest, AppIdentityComesFromTheSettingsFile) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "settings.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it. "net" is a number on purpose, to try a section of the wrong type.
    std::ofstream(file) << R"({"app": {"packageId": "rid.test.game", "displayName": "Test Game"}, "net": 3})";
    ASSERT_TRUE(Settings::Load(file));
    EXPECT_EQ(AppIdentity::PackageId(), "rid.test.game");
    EXPECT_EQ(AppIdentity::DisplayName(), "Test Game");
    EXPECT_TRUE(Settings::Section("net").empty()) << "a section that is not an object reads as empty";
    EXPECT_EQ(Settings::Number("app", "packageId", 7), 7) << "a value of another type gives the default";
    EXPECT_EQ(Settings::String("nope", "x", "def"), "def");
}

TEST(SettingsTest, BrokenFileLogsAndLeavesDefaults) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "settings.json";
    // The text stops right after a key, so it cannot be parsed.
    std::ofstream(file) << R"({"app": {"packageId": )";
    testing_support::LogCapture log;
    EXPECT_FALSE(Settings::Load(file));
    EXPECT_TRUE(log.Contains("not a JSON object"));
    // An earlier test may have loaded a package name, so a failed load has to drop the old values,
    // not merely keep from adding new ones.
    EXPECT_EQ(AppIdentity::PackageId(), "");
    EXPECT_FALSE(Settings::Load(dir.Path() / "missing.json"));
    EXPECT_TRUE(Settings::Document().empty());
}

// Every integer made from a setting comes through a ranged read: out of range, the default and one
// line, never a cast of a value the integer cannot hold.
TEST(SettingsTest, RangedReadsGiveTheDefaultOutsideTheRangeAndSaySo) {
    Settings::Set(nlohmann::json::parse(R"({"s": {"seven": 7, "negative": -3, "fraction": 2.5, "huge": 1e300,
        "two63": 9223372036854775808.0, "unsigned": 18446744073709551615, "lowest": -9223372036854775808,
        "text": "7", "edge": 100, "whole": 64.0}})"));
    struct Case {
        const char* key;
        long long min, max, want;
        bool logged;
    } cases[] = {
        {"seven", 1, 100, 7, false},
        {"negative", 0, 100, -1, true},
        {"negative", -3, 0, -3, false},
        {"fraction", 0, 100, -1, true},
        {"huge", 0, LLONG_MAX, -1, true},
        {"two63", LLONG_MIN, LLONG_MAX, -1, true},
        {"unsigned", 0, LLONG_MAX, -1, true},
        {"lowest", LLONG_MIN, 0, LLONG_MIN, false},
        {"lowest", LLONG_MIN + 1, 0, -1, true},
        {"text", 0, 100, -1, false},
        {"absent", 0, 100, -1, false},
        {"edge", 0, 100, 100, false},
        {"edge", 0, 99, -1, true},
        {"whole", 0, 100, 64, false},
    };
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        EXPECT_EQ(Settings::Integer("s", c.key, -1, c.min, c.max), c.want) << c.key;
        EXPECT_EQ(log.Contains(std::string("s.") + c.key), c.logged) << c.key;
    }
    struct RealCase {
        const char* key;
        double min, max, want;
        bool logged;
    } reals[] = {{"fraction", 0, 3, 2.5, false},
                 {"fraction", 3, 4, -1, true},
                 {"huge", 0, 1e9, -1, true},
                 {"negative", 0.001, 10, -1, true},
                 {"text", 0, 10, -1, false}};
    for (const RealCase& c : reals) {
        testing_support::LogCapture log;
        EXPECT_EQ(Settings::Number("s", c.key, -1, c.min, c.max), c.want) << c.key;
        EXPECT_EQ(log.Contains(std::string("s.") + c.key), c.logged) << c.key;
    }
    Settings::Set(nlohmann::json::object());
}

TEST(SettingsTest, TheShippedSettingsNameTheApp) {
    const auto file = std::filesystem::path(testing_support::ContentDir()) / "settings.json";
    ASSERT_TRUE(Settings::Load(file));
    EXPECT_FALSE(AppIdentity::PackageId().empty());
    EXPECT_FALSE(AppIdentity::DisplayName().empty());
    Settings::Set(nlohmann::json::object());
}

}  // namespace
