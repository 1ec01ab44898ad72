// --ads: single values of the simulated ad networks' settings; a bad one is one line and exit 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// The parser gets pointers into the strings of args, so the program name goes in first: inserting
// it after argv is filled could move the strings and leave those pointers dangling.
app::ParseResult ParseArgs(std::vector<std::string> args) {
    args.insert(args.begin(), "skyway-stunts");
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (auto& a : args) argv.push_back(a.c_str());
    return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(AdsFlag, AGoodValueIsKeptForTheNetworks) {
    const auto r = ParseArgs({"--headless", "--ads", "admob.fill=0,seed=7"});
    ASSERT_FALSE(r.exitCode) << r.output;
    EXPECT_EQ(r.options.adSettings, "admob.fill=0,seed=7");
    EXPECT_TRUE(ParseArgs({"--headless"}).options.adSettings.empty());
}

TEST(AdsFlag, BadValuesExitWithOneLine) {
    // Covers an out-of-range fill, a network named without a setting and a word where a number
    // belongs.
    for (const char* bad : {"admob.fill=2", "admob=1", "videonet.latency=soon", ""}) {
        SCOPED_TRACE(bad);
        const auto r = ParseArgs({"--ads", bad});
        ASSERT_TRUE(r.exitCode);
        EXPECT_EQ(*r.exitCode, 2);
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        // The one line has to name the flag, since the count of line breaks alone would accept a
        // message about anything.
        EXPECT_NE(r.output.find("--ads"), std::string::npos) << r.output;
    }
}

}  // namespace
