// The simulated networks' settings: the file, the data directory's copy, the environment and the flag,
// each over the one before; bad values are refused whole.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/services/AdSettings.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

using engine::services::AdSettings;

namespace {

// The temporary stream closes at the end of the statement, so the text is in the file before a
// test resolves it. An existing file is overwritten.
void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(AdSettings, OverridesSetOneValueEachAndAllSetsTheThreeNetworks) {
    AdSettings s;
    std::string error;
    ASSERT_TRUE(
        AdSettings::ApplyOverrides(s, "all.fill=0.25, admob.latency=3,seed=42,overlay.rewardedSeconds=20", error))
        << error;
    EXPECT_EQ(s.admob.fill, 0.25);
    EXPECT_EQ(s.videoNet.fill, 0.25);
    EXPECT_EQ(s.ironSource.fill, 0.25);
    EXPECT_EQ(s.admob.latency, 3);
    // Comparing with a fresh AdSettings shows that admob.latency left the other network alone,
    // whatever the default is.
    EXPECT_EQ(s.videoNet.latency, AdSettings{}.videoNet.latency);
    EXPECT_EQ(s.seed, 42u);
    EXPECT_EQ(s.rewardedSeconds, 20);
}

TEST(AdSettings, BadOverridesChangeNothingAndSayWhy) {
    // Each row pairs an override with a piece of the error it must cause. The rows cover range,
    // number format, unknown names and a missing equals sign; 0.5x shows that a number with
    // trailing text is refused, not cut short.
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"admob.fill=1.5", "chance"},
        {"admob.fill=-0.1", "chance"},
        {"videonet.latency=-1", "seconds"},
        {"admob.fill=abc", "number"},
        {"admob.fill=0.5x", "number"},
        {"admob.speed=1", "unknown network setting"},
        {"unity.fill=1", "unknown network"},
        {"seed=1.5", "whole number"},
        {"admob.fill", "key=value"},
        {"overlay.skipAfterSeconds=30", "must not exceed"},
        {"all.fill=0.5,admob.fill=2", "chance"},  // all or nothing: the first item does not stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        AdSettings s;
        std::string error;
        EXPECT_FALSE(AdSettings::ApplyOverrides(s, c.text, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // In the last row the first item is valid and would set all three networks to 0.5.
        // Checking videoNet as well catches a part that was applied before the error.
        EXPECT_EQ(s.admob.fill, AdSettings{}.admob.fill);
        EXPECT_EQ(s.videoNet.fill, AdSettings{}.videoNet.fill);
    }
}

TEST(AdSettings, JsonNestsByNetworkAndSkipsComments) {
    AdSettings s;
    std::string error;
    const auto j = nlohmann::json::parse(R"({"_comment": "test", "seed": 9, "autoplayer": true,
        "ironsource": {"showFailure": 0.5, "retrySeconds": 2}, "overlay": {"interstitialSeconds": 3}})");
    ASSERT_TRUE(AdSettings::ApplyJson(s, j, error)) << error;
    EXPECT_EQ(s.seed, 9u);
    EXPECT_TRUE(s.autoplayer);
    EXPECT_EQ(s.ironSource.showFailure, 0.5);
    EXPECT_EQ(s.ironSource.retrySeconds, 2);
    EXPECT_EQ(s.interstitialSeconds, 3);
    // Text where a number belongs makes the call return false; it is not converted.
    EXPECT_FALSE(AdSettings::ApplyJson(s, nlohmann::json::parse(R"({"admob": {"fill": "high"}})"), error));
}

TEST(AdSettings, TheAdvertsComeFromTheFileAndOneBadEntryRefusesIt) {
    AdSettings s;
    std::string error;
    ASSERT_TRUE(AdSettings::ApplyJson(s, nlohmann::json::parse(R"({"adverts": [
        {"title": "Tide Pools", "tagline": "Catch them all", "sky": ["#102030", "#405060"], "ground": "#708090",
         "sun": "#FFEEDD", "gems": ["#000001", "#000002", "#000003", "#000004", "#ABCDEF"]}]})"),
                                      error))
        << error;
    ASSERT_EQ(s.adverts.size(), 1u);
    EXPECT_EQ(s.adverts[0].title, "Tide Pools");
    EXPECT_EQ(s.adverts[0].tagline, "Catch them all");
    EXPECT_EQ(s.adverts[0].skyTop, 0x102030u);
    EXPECT_EQ(s.adverts[0].skyBottom, 0x405060u);
    EXPECT_EQ(s.adverts[0].ground, 0x708090u);
    EXPECT_EQ(s.adverts[0].sun, 0xFFEEDDu);
    EXPECT_EQ(s.adverts[0].gems[4], 0xABCDEFu);

    const std::string good = R"("title": "T", "tagline": "L", "sky": ["#000000", "#000000"], "ground": "#000000",
        "sun": "#000000")";
    const std::string gems = R"("gems": ["#000000", "#000000", "#000000", "#000000", "#000000"])";
    const std::string cases[] = {
        R"({"adverts": {}})",
        R"({"adverts": [7]})",
        "{\"adverts\": [{" + good + "}]}",                                   // no gems
        "{\"adverts\": [{" + good + R"(, "gems": ["#000000"]}]})",           // too few
        "{\"adverts\": [{" + good + ", " + gems + R"(, "title": 5}]})",      // not a text
        "{\"adverts\": [{" + good + ", " + gems + R"(}, {"title": "U"}]})",  // the second
        R"({"adverts": [{"title": "T", "tagline": "L", "sky": ["red", "#000000"], "ground": "#000000", "sun": "#000000", )" +
            gems + "}]}",
        R"({"adverts": [{"title": "T", "tagline": "L", "sky": ["#00000G", "#000000"], "ground": "#000000", "sun": "#000000", )" +
            gems + "}]}",
        R"({"adverts": [{"title": "T", "tagline": "L", "sky": ["#000000", "#000000"], "ground": "#0000000", "sun": "#000000", )" +
            gems + "}]}",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        AdSettings t = s;
        const auto j = nlohmann::json::parse(text);
        EXPECT_FALSE(AdSettings::ApplyJson(t, j, error));
        EXPECT_NE(error.find("adverts"), std::string::npos) << error;
        ASSERT_EQ(t.adverts.size(), 1u) << "the list before stays whole";
        EXPECT_EQ(t.adverts[0].title, "Tide Pools");
    }
    // A file refused for another value keeps its adverts out too.
    AdSettings t = s;
    EXPECT_FALSE(AdSettings::ApplyJson(t, nlohmann::json::parse("{\"adverts\": [], \"seed\": -1}"), error));
    EXPECT_EQ(t.adverts.size(), 1u);
}

TEST(AdSettings, TheShippedFileNamesTheInventedGames) {
    const AdSettings s = AdSettings::Resolve(testing_support::ContentDir() + "/" + AdSettings::kFileName, {}, "", "");
    ASSERT_GE(s.adverts.size(), 2u);
    for (const auto& a : s.adverts) {
        EXPECT_FALSE(a.title.empty());
        EXPECT_FALSE(a.tagline.empty());
    }
}

TEST(AdSettings, ResolveLayersTheDataDirCopyTheEnvironmentAndTheFlag) {
    testing_support::TempDir dir;
    // own.json does not exist yet, so the first Resolve has to fall back to the content file.
    const auto content = dir.Path() / "content.json", own = dir.Path() / "own.json";
    Write(content, R"({"admob": {"fill": 0.1, "latency": 4}, "videonet": {"fill": 0.2}})");

    AdSettings s = AdSettings::Resolve(content, own, "", "");
    EXPECT_EQ(s.admob.fill, 0.1);
    EXPECT_EQ(s.videoNet.fill, 0.2);

    // The data directory's copy replaces the content file whole.
    Write(own, R"({"admob": {"fill": 0.7}})");
    s = AdSettings::Resolve(content, own, "", "");
    EXPECT_EQ(s.admob.fill, 0.7);
    // The content file's latency of 4 must not show through, because the two files are not merged.
    EXPECT_EQ(s.admob.latency, AdSettings{}.admob.latency);
    EXPECT_EQ(s.videoNet.fill, AdSettings{}.videoNet.fill);

    // Overrides do work value by value, on top of the file. For admob.fill 0.7 gives way to 0.3
    // and then to 0.9, while videonet.fill keeps 0.4 because the flag does not name it.
    s = AdSettings::Resolve(content, own, "admob.fill=0.3,videonet.fill=0.4", "admob.fill=0.9");
    EXPECT_EQ(s.admob.fill, 0.9);
    EXPECT_EQ(s.videoNet.fill, 0.4);
}

TEST(AdSettings, ABrokenFileOrVariableIsLoggedAndPassedOver) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "ad-networks.json";
    // Well-formed JSON, but a fill of 3 is outside the range of a chance.
    Write(file, R"({"admob": {"fill": 3}})");
    testing_support::LogCapture log;
    // The empty path stands for having no copy in a data directory.
    const AdSettings s = AdSettings::Resolve(file, {}, "admob.latency=oops", "");
    EXPECT_EQ(s.admob.fill, AdSettings{}.admob.fill);
    EXPECT_EQ(s.admob.latency, AdSettings{}.admob.latency);
    EXPECT_TRUE(log.Contains("ignored"));
    // At least one warning for the file and one for the variable: the first problem must not hide
    // the second.
    EXPECT_GE(log.CountAtLeast(spdlog::level::warn), 2u);

    Write(file, "{ not json");
    testing_support::LogCapture log2;
    // The settings returned are not looked at here; this part checks only that a file that cannot
    // be parsed is reported.
    AdSettings::Resolve(file, {}, "", "");
    EXPECT_TRUE(log2.Contains("not valid JSON"));
}

}  // namespace
