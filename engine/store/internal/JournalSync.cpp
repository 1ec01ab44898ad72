#include "engine/store/internal/JournalSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Threads.h"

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
    : store_(store),
      journal_(store.string() + "-wal"),
      folder_(store.has_parent_path() ? store.parent_path() : std::filesystem::path(".")) {}

JournalSync::~JournalSync() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void JournalSync::Request(uint64_t writes) {
    // A page without threads syncs here (its files live in memory until the page stores them).
    if (!kOwnThreads) {
        std::lock_guard lock(mutex_);
        writes_ = std::max(writes_, writes);
        SyncOnce(writes_);
        covered_ = ++requested_;
        ++syncs_;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        ++requested_;
        writes_ = std::max(writes_, writes);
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
        const uint64_t target = requested_, writes = writes_;
        lock.unlock();
        SyncOnce(writes);
        lock.lock();
        covered_ = target;
        ++syncs_;
        changed_.notify_all();
    }
}

void JournalSync::SyncOnce(uint64_t writes) {
    std::string why;
    if (!SyncPath(journal_, 0, why)) {
        log::Get("Store").warn("cannot sync the preferences journal {} to the disk ({})", journal_.string(), why);
        return;  // nothing more is known to be on the disk
    }
    if (!folderSynced_) {
        if (SyncPath(folder_, O_DIRECTORY, why)) folderSynced_ = true;
        else log::Get("Store").warn("cannot sync the folder {} to the disk ({})", folder_.string(), why);
    }
    if (writes > recorded_) {
        if (WriteRecord(store_, writes, &why)) recorded_ = writes;
        else
            log::Get("Store").warn("cannot record the preferences on the disk in {} ({})", RecordFile(store_).string(),
                                   why);
    }
}

std::filesystem::path JournalSync::RecordFile(const std::filesystem::path& store) {
    return store.string() + "-commits";
}

std::optional<uint64_t> JournalSync::ReadRecord(const std::filesystem::path& store) {
    std::string text;
    if (!ReadRegularFile(RecordFile(store), text, nullptr, 64)) return std::nullopt;
    uint64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || at == text.data() || (at != end && *at != '\n')) return std::nullopt;
    return v;
}

bool JournalSync::WriteRecord(const std::filesystem::path& store, uint64_t writes, std::string* why) {
    const std::filesystem::path file = RecordFile(store), part = file.string() + ".part";
    const int fd = OpenRegularFile(part, O_WRONLY | O_CREAT | O_TRUNC, why);
    if (fd < 0) return false;
    const std::string text = std::to_string(writes) + "\n";
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    if (!ok && why) *why = std::strerror(errno);
    ::close(fd);
    std::error_code ec;
    if (ok) std::filesystem::rename(part, file, ec);
    if (ok && ec) {
        ok = false;
        if (why) *why = ec.message();
    }
    if (!ok) std::filesystem::remove(part, ec);
    return ok;
}

}  // namespace engine::store
