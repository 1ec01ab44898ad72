/*
 * Tests what the game asks of its platform: the network state, installed apps, and settings read
 * from a JSON file. AppIdentity has no data of its own to load here; its answers follow whatever
 * Settings::Load read last. Both that document and the forced network answer are static, so a test
 * that changes them affects later ones until they are replaced or cleared.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/AppIdentity.h"
#include "engine/platform/InstalledApps.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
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

TEST(SettingsTest, TheShippedSettingsNameTheApp) {
    // Found relative to this source file, so the test needs the source tree at the place where it
    // was compiled.
    const auto file = std::filesystem::path(__FILE__).parent_path() / "../../../content/settings.json";
    ASSERT_TRUE(Settings::Load(file));
    EXPECT_FALSE(AppIdentity::PackageId().empty());
    EXPECT_FALSE(AppIdentity::DisplayName().empty());
    // Empties the static settings again, so the real app's values do not leak into later tests.
    Settings::Set(nlohmann::json::object());
}

}  // namespace
