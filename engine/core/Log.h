#pragma once
// The host log: one spdlog logger per category ("Scene", "Store", "Physics", ...), all sharing the same
// sinks: stderr and, once a data directory is known, a log file inside it.
#include <spdlog/spdlog.h>

#include <filesystem>
#include <string_view>

namespace engine::log {

// Adds the file sink at `file` (created with its folder). Call once at start-up; safe to skip in tests.
void OpenFile(const std::filesystem::path& file);

// Lines below this level are dropped (default: info).
void SetLevel(spdlog::level::level_enum level);

// Adds a sink to every logger, present and future (tests record lines this way).
void AddSink(spdlog::sink_ptr sink);
void RemoveSink(const spdlog::sink_ptr& sink);

// The logger of a category; its lines read "[Category] message".
spdlog::logger& Get(std::string_view category);

void Shutdown();

}  // namespace engine::log
