#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace fs = std::filesystem;

namespace {

// Lets a test list only its flags: the program name is put in front as argv[0], so an empty list
// still gives argc 1. The array has no closing null pointer, so argc is the parser's only end
// mark. The pointers borrow from args, which lives until the call returns.
app::ParseResult Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "skyway-stunts");
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (auto& a : args) argv.push_back(a.c_str());
    return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, GoodFlagsFillTheOptions) {
    auto r = Parse({"--headless", "--quit-after", "2.5", "--data-dir", "/tmp/x", "--report", "r.json", "--size",
                    "1920x1080", "--level", "3", "--car", "0", "--autopilot", "--controls", "touch"});
    // Ends the test when the flags are refused and prints the parser's message; carrying on would
    // dereference optionals that may be empty.
    ASSERT_FALSE(r.exitCode) << r.output;
    EXPECT_TRUE(r.options.headless);
    EXPECT_DOUBLE_EQ(*r.options.quitAfter, 2.5);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.reportFile, "r.json");
    EXPECT_EQ(r.options.width, 1920);
    EXPECT_EQ(r.options.height, 1080);
    EXPECT_EQ(*r.options.level, 3);
    EXPECT_EQ(*r.options.car, 0);
    EXPECT_TRUE(r.options.autopilot);
    // The scheme arrives as a number: touch gives 1 here, and gamepad gives 2 in the test of edge
    // values.
    EXPECT_EQ(*r.options.controls, 1);
}

TEST(CommandLine, DefaultsWithoutFlags) {
    auto r = Parse({});
    ASSERT_FALSE(r.exitCode);
    EXPECT_FALSE(r.options.headless);
    // Absent is an empty optional rather than 0, because 0 is a time that can be asked for and is
    // accepted as such further down.
    EXPECT_FALSE(r.options.quitAfter);
    EXPECT_EQ(r.options.width, 1280);
    EXPECT_EQ(r.options.height, 720);
}

TEST(CommandLine, HelpAndVersionExitZero) {
    for (const char* flag : {"--help", "-h", "--version"}) {
        auto r = Parse({flag});
        // Guards the dereference on the next line, as an accepted line carries no exit code.
        ASSERT_TRUE(r.exitCode) << flag;
        EXPECT_EQ(*r.exitCode, 0) << flag;
        EXPECT_FALSE(r.output.empty());
    }
}

TEST(CommandLine, BadFlagsExitTwoWithOneLine) {
    testing_support::TempDir dir;
    const std::string folder = dir.Path().string();
    const std::string missing = (dir.Path() / "missing" / "out").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const std::vector<Case> bad = {
        {"unknown flag", {"--bogus"}},
        {"quit-after not a number", {"--quit-after", "abc"}},
        {"quit-after negative", {"--quit-after", "-1"}},
        {"size without x", {"--size", "12"}},
        {"size without height", {"--size", "800x"}},
        {"size too small", {"--size", "10x10"}},
        {"level 0", {"--level", "0"}},
        {"car negative", {"--car", "-2"}},
        {"car not a number", {"--car", "x"}},
        {"quit-after without value", {"--quit-after"}},
        {"windowed and fullscreen", {"--windowed", "--fullscreen"}},
        {"windowed and headless", {"--headless", "--windowed"}},
        {"fullscreen and headless", {"--fullscreen", "--headless"}},
        {"unknown controls", {"--controls", "joystick"}},
        // An empty value is a bad value, never "absent" or zero.
        {"empty quit-after", {"--quit-after", ""}},
        {"empty car", {"--car", ""}},
        {"empty level", {"--level", ""}},
        {"empty size", {"--size", ""}},
        {"empty controls", {"--controls", ""}},
        {"unknown scene", {"--scene", "Moon"}},
        {"empty scene", {"--scene", ""}},
        {"scene and level", {"--scene", "TestTrack", "--level", "1"}},
        {"empty report", {"--report", ""}},
        {"empty screenshot", {"--screenshot", ""}},
        {"empty data-dir", {"--data-dir", ""}},
        {"size overflowing int", {"--size", "4294968576x4294967936"}},
        {"size with inner space", {"--size", "1280 x720"}},
        {"size with space after x", {"--size", "1280x 720"}},
        {"size with plus sign", {"--size", "+1280x720"}},
        {"size with minus sign", {"--size", "1280x-720"}},
        {"size with trailing text", {"--size", "1280x720x"}},
        {"single-dash long flag", {"-headless"}},
        {"single-dash help word", {"-help"}},
        {"help with an unknown flag", {"--help", "--bogus"}},
        {"hexadecimal level", {"--level", "0x10"}},
        {"hexadecimal car", {"--car", "0x1"}},
        {"hexadecimal quit-after", {"--quit-after", "0x10"}},
        {"quit-after nan", {"--quit-after", "nan"}},
        {"quit-after inf", {"--quit-after", "inf"}},
        {"fractional level", {"--level", "1.5"}},
        {"level overflowing int", {"--level", "99999999999"}},
        {"report in a missing folder", {"--report", missing}},
        {"report onto a folder", {"--report", folder}},
        {"screenshot in a missing folder", {"--screenshot", missing}},
        {"screenshot onto a folder", {"--screenshot", folder}},
        {"screenshot in a headless run", {"--headless", "--screenshot", (dir.Path() / "s.png").string()}},
        {"max-fps negative", {"--max-fps", "-1"}},
        {"max-fps not a number", {"--max-fps", "fast"}},
        {"max-fps fractional", {"--max-fps", "59.94"}},
        {"max-fps too high", {"--max-fps", "1001"}},
        {"empty max-fps", {"--max-fps", ""}},
        {"max-fps in a headless run", {"--headless", "--max-fps", "30"}},
        {"gles in a headless run", {"--headless", "--gles"}},
        {"safe-inset empty", {"--safe-inset", ""}},
        {"safe-inset of two edges", {"--safe-inset", "10,20"}},
        {"safe-inset of five edges", {"--safe-inset", "1,2,3,4,5"}},
        {"safe-inset negative", {"--safe-inset", "-4"}},
        {"safe-inset too large", {"--safe-inset", "2001"}},
        {"safe-inset with an empty edge", {"--safe-inset", "0,,0,0"}},
        {"safe-inset fractional", {"--safe-inset", "12.5"}},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        auto r = Parse(c.args);
        EXPECT_EQ(r.exitCode.value_or(-1), 2) << "accepted, or help";
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_EQ(r.output.rfind("skyway-stunts: ", 0), 0u) << r.output;
    }
}

TEST(CommandLine, GlesAndTheSafeInsetForAPhone) {
    struct Case {
        std::vector<std::string> args;
        std::array<int, 4> inset;
    };
    // A single number applies to all four edges, while four numbers are kept in the order given.
    // The 2000 in the last row is accepted, whereas the table of bad flags has 2001 refused.
    const Case cases[] = {{{"--gles"}, {0, 0, 0, 0}},
                          {{"--safe-inset", "96"}, {96, 96, 96, 96}},
                          {{"--safe-inset", "110,0,0,24"}, {110, 0, 0, 24}},
                          {{"--size", "2400x1080", "--safe-inset", "0,0,2000,0"}, {0, 0, 2000, 0}}};
    for (const auto& c : cases) {
        auto r = Parse(c.args);
        ASSERT_FALSE(r.exitCode) << r.output;
        EXPECT_EQ(r.options.safeInset, c.inset) << c.args.back();
        // Expected true just for the first row, so the inset rows also prove that an inset does
        // not switch gles on.
        EXPECT_EQ(r.options.gles, c.args.front() == "--gles");
    }
}

TEST(CommandLine, OfflineAndTheConfigurationAddress) {
    auto r = Parse({"--offline", "--config-url", "http://127.0.0.1:8765/AdsetupXML.xml"});
    ASSERT_FALSE(r.exitCode) << r.output;
    EXPECT_TRUE(r.options.offline);
    EXPECT_EQ(r.options.configUrl, "http://127.0.0.1:8765/AdsetupXML.xml");
    EXPECT_FALSE(Parse({}).options.offline);
    for (const char* bad : {"file:///etc/passwd", "ftp://x/y", "127.0.0.1:8765"}) {
        auto b = Parse({"--config-url", bad});
        // Comparing the optional itself with 2 needs no dereference; an empty one is simply
        // unequal.
        EXPECT_EQ(b.exitCode, 2) << bad;
        EXPECT_NE(b.output.find("expected an http:// or https:// address"), std::string::npos) << b.output;
    }
}

// Checks the wording only, by looking for a fragment, so the rest of a message may change freely.
// The exit code for these kinds of mistake is checked in the table of bad flags.
TEST(CommandLine, SayWhatIsWrongWithAValue) {
    testing_support::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"-headless"}, "unknown flag -headless"},
        {{"--quit-after", ""}, "--quit-after: a value is required"},
        {{"--size", "4294968576x4294967936"}, "--size: expected WxH"},
        {{"--level", "0x10"}, "expected a whole decimal number, got '0x10'"},
        {{"--report", (dir.Path() / "no" / "r.json").string()}, "does not exist"},
        {{"--report", dir.Path().string()}, "is a folder"},
        {{"--headless", "--screenshot", "s.png"}, "excludes --screenshot"},
    };
    for (const auto& c : cases) {
        auto r = Parse(c.args);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args[0] << ": " << r.output;
    }
}

TEST(CommandLine, GoodValuesAtTheEdgesStillWork) {
    testing_support::TempDir dir;
    // Returns the options even after a refusal, because gtest's ASSERT macros work only in
    // functions returning void. The failure is still recorded, with the flag and the parser's
    // message.
    auto ok = [](std::vector<std::string> args) {
        auto r = Parse(args);
        EXPECT_FALSE(r.exitCode) << args[0] << ": " << r.output;
        return r.options;
    };
    // Read as octal, 010 would give 8.
    EXPECT_EQ(*ok({"--level", "010"}).level, 10) << "decimal, not octal";
    EXPECT_EQ(*ok({"--car", "007"}).car, 7);
    EXPECT_EQ(*ok({"--car", "0"}).car, 0);
    EXPECT_DOUBLE_EQ(*ok({"--quit-after", "010"}).quitAfter, 10.0);
    EXPECT_DOUBLE_EQ(*ok({"--quit-after", "0"}).quitAfter, 0.0);
    // An exponent counts as decimal notation for this flag: 1e1 is 10 seconds, though 0x10 is
    // refused above.
    EXPECT_DOUBLE_EQ(*ok({"--quit-after", "1e1"}).quitAfter, 10.0);
    const auto small = ok({"--size", "320x240"});
    EXPECT_EQ(small.width, 320);
    EXPECT_EQ(small.height, 240);
    // A capital X separates the sizes as well as a small one.
    EXPECT_EQ(ok({"--size", "16384X16384"}).width, 16384);
    EXPECT_EQ(*ok({"--controls", "gamepad"}).controls, 2);
    EXPECT_EQ(ok({"--scene", "TestTrack"}).firstScene, "TestTrack");
    EXPECT_EQ(ok({"--scene", "AdTest"}).firstScene, "AdTest");
    EXPECT_EQ(ok({"--headless"}).firstScene, "") << "the game itself";
    EXPECT_EQ(*ok({"--max-fps", "0"}).maxFps, 0) << "uncapped";
    EXPECT_EQ(*ok({"--max-fps", "144"}).maxFps, 144);
    EXPECT_FALSE(ok({"--windowed"}).maxFps) << "the display's refresh";
    EXPECT_EQ(ok({"--windowed", "--screenshot", "s.png"}).screenshotFile, "s.png") << "a picture needs a window";
    const fs::path report = dir.Path() / "r.json";
    EXPECT_EQ(ok({"--report", report.string()}).reportFile, report) << "a new file in a folder that exists";
    // On Linux this device opens for writing and then fails each write for lack of space.
    // Accepting it shows that the check at start does not cover free space.
    EXPECT_EQ(ok({"--report", "/dev/full"}).reportFile, "/dev/full") << "writable until the disk is full";
    // Unlike the folder of a report, the data folder need not exist yet.
    EXPECT_EQ(ok({"--data-dir", (dir.Path() / "new").string()}).dataDir, dir.Path() / "new") << "made at start";
}

TEST(CommandLine, HelpSaysNumbersAreDecimalAndQuitAfterCountsTheUnscaledClock) {
    auto r = Parse({"--help"});
    EXPECT_NE(r.output.find("Numbers are decimal"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("unscaled clock"), std::string::npos) << r.output;
    // Finding the right phrase does not rule out the wrong one elsewhere in the text, so its
    // absence is checked too.
    EXPECT_EQ(r.output.find("game clock"), std::string::npos) << r.output;
}

// Root writes anywhere: the folder check runs as an unprivileged user.
TEST(CommandLine, AnOutputInAReadOnlyFolderIsRefusedAtStart) {
    const auto user = testing_support::FindUnprivilegedUser();
    if (!user) GTEST_SKIP() << "running as root and there is no unprivileged user to run as";
    testing_support::TempDir dir;
    const fs::path folder = dir.Path() / "read-only";
    fs::create_directory(folder);
    testing_support::GiveTo(*user, dir.Path());
    // Done last, once the folder exists and has been handed over. Without the write right the user
    // can still enter the folder but create nothing in it, so the refusal has to be about
    // permission and not about a missing path.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const auto outcome = testing_support::RunAs(*user, [&] {
        // Mismatches are gathered as text and handed back through RunAs, so the gtest check
        // happens outside the call.
        std::string failures;
        for (const char* flag : {"--report", "--screenshot"}) {
            auto r = Parse({flag, (folder / "out").string()});
            if (!r.exitCode || *r.exitCode != 2 || r.output.find("Permission denied") == std::string::npos)
                failures += std::string(flag) + " gave: " + r.output + "\n";
        }
        return failures;
    });
    // No result means the switch of user failed, which says nothing about the parser, so the test
    // is skipped.
    if (!outcome) GTEST_SKIP() << "cannot become an unprivileged user here";
    EXPECT_EQ(*outcome, "");
}

}  // namespace

// --level and --car name what the content holds: levels 1..levels, cars 0..cars-1.
TEST(CommandLine, LevelAndCarStayWithinTheContent) {
    const app::ContentLimits limits{.levels = 12, .cars = 10};
    // Same steps as the shared helper, except that the limits are passed on.
    auto parse = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "skyway-stunts");
        std::vector<const char*> argv;
        argv.reserve(args.size());
        for (auto& a : args) argv.push_back(a.c_str());
        return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), limits);
    };
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // Both upper limits are tried from each side: level 12 passes and 13 fails, car 9 passes and
    // 10 fails. Levels count from 1 and cars from 0, so 0 is refused for one and accepted for the
    // other.
    const std::vector<Case> cases = {
        {{"--level", "1"}, true},   {{"--level", "12"}, true},
        {{"--level", "13"}, false}, {{"--level", "0"}, false},
        {{"--car", "0"}, true},     {{"--car", "9"}, true},
        {{"--car", "10"}, false},   {{"--level", "12", "--car", "9"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        auto r = parse(c.args);
        if (c.ok) {
            EXPECT_FALSE(r.exitCode) << r.output;
        } else {
            EXPECT_EQ(r.exitCode.value_or(-1), 2);
            EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        }
    }
    // A content folder without levels leaves no level to start.
    const app::ContentLimits none{.levels = 0, .cars = 10};
    // The lambda above is tied to the limits of 12 levels, so this call is written out, with an
    // argc of 3 to match the array. With no levels the range 1..0 is empty and even level 1 is
    // refused.
    std::vector<const char*> argv = {"skyway-stunts", "--level", "1"};
    EXPECT_EQ(app::ParseCommandLine(3, argv.data(), none).exitCode.value_or(-1), 2);
}
