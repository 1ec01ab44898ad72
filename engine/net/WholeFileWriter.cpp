#include "engine/net/WholeFileWriter.h"

#include <algorithm>

#include "engine/core/Threads.h"
#include "engine/net/WholeFile.h"

namespace engine::net {

WholeFileWriter::~WholeFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

WholeFileWriter& WholeFileWriter::Shared() {
    static WholeFileWriter writer;
    return writer;
}

void WholeFileWriter::Run(const Job& job) {
    std::string why;
    const bool written = WriteWholeFile(job.file, job.bytes ? job.bytes() : std::string(), &why);
    if (job.done) job.done(written, why);
}

void WholeFileWriter::Write(std::filesystem::path file, std::function<std::string()> bytes, Done done) {
    Job job{std::move(file), std::move(bytes), std::move(done)};
    if (!kOwnThreads) {
        Run(job);
        std::lock_guard lock(mutex_);
        ++finished_;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // The worker has not taken it yet: the newer bytes go in its place.
        const auto waiting =
            std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.file == job.file; });
        if (waiting != queue_.end()) *waiting = std::move(job);
        else queue_.push_back(std::move(job));
        // Started at the first write: a run that writes nothing has no thread.
        if (!worker_.joinable()) worker_ = std::thread([this] { Main(); });
    }
    changed_.notify_all();
}

void WholeFileWriter::Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

uint64_t WholeFileWriter::Finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

void WholeFileWriter::Main() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left to write
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        Run(job);
        lock.lock();
        busy_ = false;
        ++finished_;
        changed_.notify_all();
    }
}

}  // namespace engine::net
