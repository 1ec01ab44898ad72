// The log file as a player's bug report needs it: a run that is killed before it ends still leaves
// its warnings and errors on disk.
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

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

// A full disk fails writes as a file size limit does (the limit is the fault here: no mount needed).
// The once-a-second flusher and the loggers must not throw: the file is given up with the reason,
// which decides the exit status, and the game goes on logging to stderr.
TEST(Log, AFileThatStopsTakingLinesIsGivenUpWithTheReasonAndNothingThrows) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "game.log";
    LogFile log(file);
    engine::log::Get("Scene").info("before the disk filled");
    engine::log::Flush();
    EXPECT_EQ(engine::log::FileFailure(), "");

    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit full = old;
    full.rlim_cur = std::filesystem::file_size(file);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    for (int i = 0; i < 50; ++i) EXPECT_NO_THROW(engine::log::Get("Scene").info("line {} that no longer fits", i));
    EXPECT_NO_THROW(engine::log::Flush());  // what the flusher's thread does
    EXPECT_NO_THROW(engine::log::Get("Store").warn("a warning flushes at once"));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_NE(engine::log::FileFailure().find("File too large"), std::string::npos) << engine::log::FileFailure();
    EXPECT_NE(engine::log::FileFailure().find(file.string()), std::string::npos);
    engine::log::Get("Scene").warn("after the space came back");
    const std::string text = ReadAll(file);
    EXPECT_NE(text.find("before the disk filled"), std::string::npos);
    EXPECT_EQ(text.find("after the space came back"), std::string::npos) << "a given-up file takes no more";
}

TEST(Log, ADataPathThatIsNotAFileIsRefusedWithoutWaiting) {
    testing_support::TempDir dir;
    const auto fifo = dir.Path() / "game.log";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    LogFile log(fifo);  // with no reader, an open for writing would wait for one
    engine::log::Get("Scene").warn("still logging");
    EXPECT_EQ(engine::log::FileFailure(), "");
}

// Sinks join and leave while other threads log (the picture decoder, the flusher): no line of the
// steady sink is lost or doubled, and nothing reads a sink list that is being replaced.
TEST(Log, SinksJoinAndLeaveWhileAnotherThreadLogs) {
    struct Counter : spdlog::sinks::base_sink<std::mutex> {
        std::atomic<int> lines{0};
        void sink_it_(const spdlog::details::log_msg&) override { ++lines; }
        void flush_() override {}
    };
    auto steady = std::make_shared<Counter>();
    engine::log::AddSink(steady);
    constexpr int kLines = 1000;
    std::thread logger([] {
        for (int i = 0; i < kLines; ++i) engine::log::Get("Net").info("line {}", i);
    });
    for (int i = 0; i < 300; ++i) {
        auto passing = std::make_shared<Counter>();
        engine::log::AddSink(passing);
        engine::log::Flush();
        engine::log::RemoveSink(passing);
    }
    logger.join();
    engine::log::RemoveSink(steady);
    EXPECT_EQ(steady->lines.load(), kLines);
}

}  // namespace
