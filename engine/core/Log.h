#pragma once
// The host log: one spdlog logger per category ("Scene", "Store", "Physics", ...), all writing to one
// sink set: stderr and, once a data directory is known, a log file inside it. Loggers may be used from
// any thread; the set changes under its own lock, never under a logging thread.
#include <spdlog/spdlog.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::log {

// Adds the file sink at `file` (created with its folder). Call once at start-up; safe to skip in tests.
// A path that is not a regular file (a FIFO, a device) is refused, with a warning on stderr.
void OpenFile(const std::filesystem::path& file);

// Why the log file stopped taking lines (a full disk, a file size limit), or empty while it takes
// them. After a failure the file gets no more lines and the rest go to stderr alone; the failure is
// said once on stderr.
std::string FileFailure();

// Flushes every sink, as the periodic flusher does once a second.
void Flush();

// Lines below this level are dropped (default: info).
void SetLevel(spdlog::level::level_enum level);

// Adds a sink to every logger, present and future (tests record lines this way).
void AddSink(spdlog::sink_ptr sink);
void RemoveSink(const spdlog::sink_ptr& sink);

// The logger of a category; its lines read "[Category] message".
spdlog::logger& Get(std::string_view category);

void Shutdown();

}  // namespace engine::log
