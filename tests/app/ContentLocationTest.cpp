#include "app/ContentLocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

void MakeContent(const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream(dir / "levels.json") << "{}";
}

std::string Flag(std::vector<std::string> args) {
    args.insert(args.begin(), "skyway-stunts");
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (auto& a : args) argv.push_back(a.c_str());
    return app::ContentDirFlag(static_cast<int>(argv.size()), argv.data());
}

TEST(ContentLocation, TheFlagIsReadInBothSpellings) {
    const struct {
        std::vector<std::string> args;
        std::string value;
    } cases[] = {
        {{}, ""},
        {{"--headless"}, ""},
        {{"--content-dir", "/opt/x"}, "/opt/x"},
        {{"--level", "2", "--content-dir=/opt/y", "--autopilot"}, "/opt/y"},
        {{"--content-dir"}, ""},                                 // no value: the parser proper says so
        {{"--content-dirt=/opt/z"}, ""},                         // another word
        {{"--content-dir", "/a", "--content-dir", "/b"}, "/b"},  // the last one, as the parser takes it
        {{"--", "--content-dir", "/c"}, ""},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_EQ(Flag(c.args), c.value) << joined;
    }
}

// Which place wins for a program in bin/ when content sits in the given places under the root.
TEST(ContentLocation, PlacesBesideTheProgramInOrder) {
    const struct {
        std::vector<std::string> contentAt;
        std::string found;  // empty: none
    } cases[] = {
        {{"share/games/skyway-stunts"}, "share/games/skyway-stunts"},  // an install
        {{"bin/content"}, "bin/content"},                              // content beside the program
        {{"content"}, "content"},                                      // a build folder in the checkout
        {{"content", "share/games/skyway-stunts"}, "share/games/skyway-stunts"},
        {{"bin/content", "content"}, "bin/content"},
        {{"elsewhere"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        testing_support::TempDir root;
        fs::create_directories(root.Path() / "bin");
        for (const auto& place : c.contentAt) MakeContent(root.Path() / place);
        const app::ContentSearch search = app::FindContent("", root.Path() / "bin/");
        ASSERT_EQ(search.tried.size(), 3u);
        EXPECT_EQ(search.tried.front(), root.Path() / "share/games/skyway-stunts");
        if (c.found.empty()) EXPECT_FALSE(search.found) << search.found->string();
        else EXPECT_EQ(search.found, root.Path() / c.found) << c.found;
    }
}

TEST(ContentLocation, AChosenFolderIsTheOnlyPlace) {
    testing_support::TempDir root;
    MakeContent(root.Path() / "share/games/skyway-stunts");
    MakeContent(root.Path() / "mine");
    const fs::path bin = root.Path() / "games";
    EXPECT_EQ(app::FindContent((root.Path() / "mine").string(), bin).found, root.Path() / "mine");
    // A chosen folder without content is not passed over for the install's.
    const app::ContentSearch missing = app::FindContent((root.Path() / "empty").string(), bin);
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.tried, std::vector<fs::path>{root.Path() / "empty"});
    // A folder named levels.json is no content either.
    fs::create_directories(root.Path() / "odd/levels.json");
    EXPECT_FALSE(app::FindContent((root.Path() / "odd").string(), bin).found);
}

TEST(ContentLocation, TheMessageIsOneLineNamingEveryPlace) {
    const app::ContentSearch search{std::nullopt,
                                    {"/usr/share/games/skyway-stunts", "/usr/games/content", "/usr/content"}};
    const std::string line = app::MissingContentMessage(search);
    EXPECT_EQ(line,
              "skyway-stunts: no game content (levels.json) in /usr/share/games/skyway-stunts, /usr/games/content or "
              "/usr/content; name its folder with --content-dir DIR or SKYWAY_CONTENT_DIR\n");
    const std::string one = app::MissingContentMessage({std::nullopt, {"/x"}});
    EXPECT_NE(one.find(" in /x; "), std::string::npos) << one;
}

}  // namespace
