// The log file as a player's bug report needs it: a run that is killed before it ends still leaves
// its warnings and errors on disk.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/TempDir.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Shuts the log down at the end, so the file sink does not outlive the test's folder.
struct LogFile {
    explicit LogFile(const std::filesystem::path& file) { engine::log::OpenFile(file); }
    ~LogFile() { engine::log::Shutdown(); }
};

TEST(Log, AWarningReachesTheFileAtOnceWithTheLinesBeforeIt) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "game.log";
    LogFile log(file);
    engine::log::Get("Scene").info("scene 'Start' loaded");
    engine::log::Get("Store").warn("preferences file is read-only");
    // Read while the log is still open, as after a kill.
    const std::string text = ReadAll(file);
    EXPECT_NE(text.find("[Scene] scene 'Start' loaded"), std::string::npos) << text;
    EXPECT_NE(text.find("[Store] preferences file is read-only"), std::string::npos) << text;
}

TEST(Log, AnErrorOfALoggerMadeBeforeTheFileReachesItAtOnce) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "game.log";
    auto& app = engine::log::Get("App");
    LogFile log(file);
    app.error("cannot write the report");
    EXPECT_NE(ReadAll(file).find("[App] cannot write the report"), std::string::npos);
}

}  // namespace
