#pragma once
// Whole-file writes (WriteWholeFile: a temporary file, synced, renamed over the target) on a worker
// thread, so the frame that asks only hands the work over: a sync to the disk takes milliseconds. The
// bytes are made on the worker too (`bytes` runs there). Writes run in the order asked; a write of a
// file still waiting is replaced by a later one of the same file. Going to the background and
// quitting wait for every write asked for (Wait). Without threads of our own (the browser build) a
// write runs at once on the thread that asks.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine::net {

class WholeFileWriter {
public:
    // Told on the worker thread how a write went: true, or false with the reason.
    using Done = std::function<void(bool written, const std::string& why)>;

    WholeFileWriter() = default;
    ~WholeFileWriter();  // the writes asked for so far are done first
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // The writer of the game's own files, for the whole run.
    static WholeFileWriter& Shared();

    // Returns at once.
    void Write(std::filesystem::path file, std::function<std::string()> bytes, Done done = {});
    // Returns once every write asked for has finished.
    void Wait();
    // Writes finished so far (one that a later write replaced before it ran is not counted).
    uint64_t Finished() const;

private:
    struct Job {
        std::filesystem::path file;
        std::function<std::string()> bytes;
        Done done;
    };
    void Main();
    static void Run(const Job& job);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    uint64_t finished_ = 0;
    bool busy_ = false;  // the worker is writing one
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace engine::net
