#include "engine/core/Log.h"

#include "engine/core/RegularFile.h"
#include "engine/core/WriteFailures.h"

#include <fcntl.h>
#include <spdlog/details/periodic_worker.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine::log {
namespace {

constexpr const char* kPattern = "%H:%M:%S.%e %^%l%$ [%n] %v";
// A killed or hung run keeps its lines: warnings and errors reach the file at once, the rest within
// this long.
[[maybe_unused]] constexpr auto kFlushInterval = std::chrono::seconds(1);  // no flusher in a page

// The log file. A write or flush that fails (a full disk) must not throw into a logging thread or the
// flusher, where nothing could catch it: the file is closed, the reason kept and said once on stderr.
class FileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    FileSink(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}
    ~FileSink() override {
        if (file_) std::fclose(file_);
    }
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    std::string Failure() {
        std::lock_guard lock(mutex_);
        return failure_;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (!file_) return;
        spdlog::memory_buf_t buf;
        formatter_->format(msg, buf);
        if (std::fwrite(buf.data(), 1, buf.size(), file_) != buf.size()) Fail(errno);
    }
    void flush_() override {
        if (file_ && std::fflush(file_) != 0) Fail(errno);
    }

private:
    void Fail(int error) {
        failure_ = "cannot write the log to " + name_ + ": " + std::strerror(error ? error : EIO);
        std::fclose(file_);  // what it still buffers cannot be written either
        file_ = nullptr;
        std::fprintf(stderr, "skyway-stunts: %s; its lines go to stderr alone from now on\n", failure_.c_str());
        ReportWriteFailure(failure_);
    }

    std::FILE* file_;
    std::string name_;
    std::string failure_;
};

struct Registry {
    std::mutex mutex;  // the loggers, the level, the file and the flusher
    // The one sink of every logger, made once and never replaced: sinks join and leave it under its
    // own lock, which every line of every thread takes too.
    spdlog::sink_ptr console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<spdlog::sinks::dist_sink_mt> sinks = [this] {
        console->set_pattern(kPattern);
        return std::make_shared<spdlog::sinks::dist_sink_mt>(std::vector<spdlog::sink_ptr>{console});
    }();
    std::shared_ptr<FileSink> file;
    std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
    spdlog::level::level_enum level = spdlog::level::info;
    // Flushes every sink on a thread of its own, so a main thread that hangs still leaves its lines.
    std::unique_ptr<spdlog::details::periodic_worker> flusher;
};

Registry& registry() {
    static Registry r;
    return r;
}

void FlushSinks(spdlog::sinks::dist_sink_mt& sinks) noexcept {
    // A sink of a test, or stderr, may still throw: the flusher's thread must outlive it.
    try {
        sinks.flush();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyway-stunts: cannot flush the log: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "skyway-stunts: cannot flush the log\n");
    }
}

}  // namespace

void OpenFile(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::string why;
    const int fd = OpenRegularFile(file, O_WRONLY | O_APPEND | O_CREAT, &why);
    std::FILE* stream = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
    if (!stream) {
        if (fd >= 0) {
            why = std::strerror(errno);
            ::close(fd);
        }
        // Logging to stderr alone is better than not starting.
        std::fprintf(stderr, "skyway-stunts: cannot open the log %s: %s; logging to stderr alone\n",
                     file.string().c_str(), why.c_str());
        return;
    }
    if (r.file) r.sinks->remove_sink(r.file);
    r.file = std::make_shared<FileSink>(stream, file.string());
    r.file->set_pattern(kPattern);
    r.sinks->add_sink(r.file);
    // A page has no threads: there the frame loop flushes the log (app/web).
#ifndef __EMSCRIPTEN__
    if (!r.flusher) {
        r.flusher = std::make_unique<spdlog::details::periodic_worker>([sinks = r.sinks] { FlushSinks(*sinks); },
                                                                       kFlushInterval);
    }
#endif
}

std::string FileFailure() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.file ? r.file->Failure() : std::string();
}

void Flush() { FlushSinks(*registry().sinks); }

void SetLevel(spdlog::level::level_enum level) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.level = level;
    for (auto& [name, logger] : r.loggers) logger->set_level(level);
}

void AddSink(spdlog::sink_ptr sink) {
    sink->set_pattern(kPattern);
    registry().sinks->add_sink(std::move(sink));
}

void RemoveSink(const spdlog::sink_ptr& sink) { registry().sinks->remove_sink(sink); }

spdlog::logger& Get(std::string_view category) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.loggers.find(category);
    if (it == r.loggers.end()) {
        auto logger = std::make_shared<spdlog::logger>(std::string(category), r.sinks);
        logger->set_level(r.level);
        logger->flush_on(spdlog::level::warn);
        it = r.loggers.emplace(std::string(category), std::move(logger)).first;
    }
    return *it->second;
}

void Shutdown() {
    auto& r = registry();
    std::unique_ptr<spdlog::details::periodic_worker> flusher;
    {
        std::lock_guard lock(r.mutex);
        flusher = std::move(r.flusher);
    }
    flusher.reset();  // joins its thread
    std::lock_guard lock(r.mutex);
    FlushSinks(*r.sinks);
    r.sinks->set_sinks({r.console});
    r.file.reset();
}

}  // namespace engine::log
