/*
 * Keeps one process-wide registry of loggers and the sinks they share. Get creates a category's
 * logger on first use from the current sinks and level; later changes to either are pushed to
 * existing loggers, so creation order doesn't matter. OpenFile adds the file and starts a
 * background flusher, and Shutdown stops that thread before it drops the loggers and extra sinks.
 */
#include "engine/core/Log.h"

#include <spdlog/details/periodic_worker.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine::log {
namespace {

constexpr const char* kPattern = "%H:%M:%S.%e %^%l%$ [%n] %v";
// A killed or hung run keeps its lines: warnings and errors reach the file at once, the rest within
// this long.
constexpr auto kFlushInterval = std::chrono::seconds(1);

// The mutex guards the sinks, loggers and level. The stderr sink is expected at index 0: OpenFile
// reports a failure through it and Shutdown keeps just that one.
struct Registry {
    std::mutex mutex;
    std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
    std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
    spdlog::level::level_enum level = spdlog::level::info;
    // Flushes every sink on a thread of its own, so a main thread that hangs still leaves its lines.
    std::unique_ptr<spdlog::details::periodic_worker> flusher;

    // The caller holds the mutex. Each logger has its own copy of the sink list, so it is replaced
    // whole; setting the pattern again formats a newly added sink like the others.
    void Refresh() {
        for (auto& [name, logger] : loggers) {
            logger->sinks() = sinks;
            logger->set_pattern(kPattern);
        }
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void OpenFile(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    try {
        r.sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), false));
        r.Refresh();
        // A second file reuses the running worker, whose callback walks the sinks present at each
        // flush.
        if (!r.flusher) {
            r.flusher = std::make_unique<spdlog::details::periodic_worker>(
                [&r] {
                    std::lock_guard flushLock(r.mutex);
                    for (auto& sink : r.sinks) sink->flush();
                },
                kFlushInterval);
        }
    } catch (const spdlog::spdlog_ex& e) {
        // Logging to stderr alone is better than not starting.
        r.sinks.front()->log(spdlog::details::log_msg("Log", spdlog::level::warn, e.what()));
    }
}

void SetLevel(spdlog::level::level_enum level) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.level = level;
    for (auto& [name, logger] : r.loggers) logger->set_level(level);
}

void AddSink(spdlog::sink_ptr sink) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.sinks.push_back(std::move(sink));
    r.Refresh();
}

void RemoveSink(const spdlog::sink_ptr& sink) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.sinks.erase(std::remove(r.sinks.begin(), r.sinks.end(), sink), r.sinks.end());
    r.Refresh();
}

// The reference stays valid until Shutdown clears the loggers, so don't hold one across it.
spdlog::logger& Get(std::string_view category) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.loggers.find(category);
    if (it == r.loggers.end()) {
        auto logger = std::make_shared<spdlog::logger>(std::string(category), r.sinks.begin(), r.sinks.end());
        logger->set_pattern(kPattern);
        logger->set_level(r.level);
        logger->flush_on(spdlog::level::warn);
        it = r.loggers.emplace(std::string(category), std::move(logger)).first;
    }
    return *it->second;
}

void Shutdown() {
    auto& r = registry();
    r.flusher.reset();  // joins its thread, which takes the lock
    std::lock_guard lock(r.mutex);
    for (auto& [name, logger] : r.loggers) logger->flush();
    r.loggers.clear();
    // Get still works afterwards, building fresh loggers on stderr alone.
    r.sinks.resize(1);
}

}  // namespace engine::log
