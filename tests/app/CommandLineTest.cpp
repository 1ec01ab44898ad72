#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

app::ParseResult Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "skyway-stunts");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, GoodFlagsFillTheOptions) {
    auto r = Parse({"--headless", "--quit-after", "2.5", "--data-dir", "/tmp/x", "--report", "r.json", "--size",
                    "1920x1080", "--level", "3", "--car", "0", "--autopilot", "--screenshot", "s.png", "--controls", "touch"});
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
    EXPECT_EQ(r.options.screenshotFile, "s.png");
    EXPECT_EQ(*r.options.controls, 1);
}

TEST(CommandLine, DefaultsWithoutFlags) {
    auto r = Parse({});
    ASSERT_FALSE(r.exitCode);
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.quitAfter);
    EXPECT_EQ(r.options.width, 1280);
    EXPECT_EQ(r.options.height, 720);
}

TEST(CommandLine, HelpAndVersionExitZero) {
    for (const char* flag : {"--help", "-h", "--version"}) {
        auto r = Parse({flag});
        ASSERT_TRUE(r.exitCode) << flag;
        EXPECT_EQ(*r.exitCode, 0) << flag;
        EXPECT_FALSE(r.output.empty());
    }
}

TEST(CommandLine, BadFlagsExitTwoWithOneLine) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},          {"--quit-after", "abc"}, {"--quit-after", "-1"}, {"--size", "12"},
        {"--size", "800x"},   {"--size", "10x10"},     {"--level", "0"},       {"--car", "-2"},
        {"--car", "x"},       {"--quit-after"},        {"--windowed", "--fullscreen"},
        {"--controls", "joystick"},
    };
    for (const auto& args : bad) {
        auto r = Parse(args);
        ASSERT_TRUE(r.exitCode) << args[0];
        EXPECT_EQ(*r.exitCode, 2) << args[0];
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_EQ(r.output.rfind("skyway-stunts: ", 0), 0u) << r.output;
    }
}

}  // namespace
