#include "engine/store/internal/JournalSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::store {

namespace {

// Descriptors opened without blocking (a FIFO would otherwise hold the worker for ever).
bool SyncPath(const std::filesystem::path& path, int flags, std::string& why) {
    const int fd = ::open(path.c_str(), flags | O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return true;  // no journal yet, or removed at a close: nothing to keep
        why = std::strerror(errno);
        return false;
    }
    int rc = 0;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) why = std::strerror(errno);
    ::close(fd);
    return rc == 0;
}

}  // namespace

JournalSync::JournalSync(const std::filesystem::path& store)
    : journal_(store.string() + "-wal"),
      folder_(store.has_parent_path() ? store.parent_path() : std::filesystem::path(".")) {}

JournalSync::~JournalSync() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void JournalSync::Request() {
    {
        std::lock_guard lock(mutex_);
        ++requested_;
        // Started at the first commit: a run that only reads never has it.
        if (!worker_.joinable()) worker_ = std::thread([this] { Main(); });
    }
    changed_.notify_all();
}

void JournalSync::Wait() {
    std::unique_lock lock(mutex_);
    const uint64_t target = requested_;
    changed_.wait(lock, [&] { return covered_ >= target; });
}

uint64_t JournalSync::Syncs() const {
    std::lock_guard lock(mutex_);
    return syncs_;
}

void JournalSync::Main() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stop_ || requested_ > covered_; });
        if (requested_ == covered_) return;  // stopping, and nothing left to sync
        const uint64_t target = requested_;
        lock.unlock();
        SyncOnce();
        lock.lock();
        covered_ = target;
        ++syncs_;
        changed_.notify_all();
    }
}

void JournalSync::SyncOnce() {
    std::string why;
    if (!SyncPath(journal_, 0, why))
        log::Get("Store").warn("cannot sync the preferences journal {} to the disk ({})", journal_.string(), why);
    if (!folderSynced_) {
        if (SyncPath(folder_, O_DIRECTORY, why)) folderSynced_ = true;
        else log::Get("Store").warn("cannot sync the folder {} to the disk ({})", folder_.string(), why);
    }
}

}  // namespace engine::store
