#pragma once
// Puts a store's commits on the disk off the caller's thread. The store commits with
// synchronous=NORMAL: a commit is in the operating system when it returns, so a killed process keeps
// it, but a power cut may not (an fsync on the frame cost 4 ms a commit). After each commit the store
// asks for a sync here; a worker fsyncs the write-ahead journal, and its folder the first time (the
// journal's name lives there), so a commit is on the disk a few milliseconds later without a frame
// waiting. Requests that arrive while a sync runs are served by one more. Going to the background and
// quitting wait for it (Wait).
//
// The store counts its writes itself, in the same transaction as each write. After each
// sync the count it covered is recorded beside the store ("<store>-commits", replaced whole), so a
// store that later opens with fewer writes than that lost writes that were on the disk: a journal
// zeroed, truncated or garbled past what SQLite can tell, which it then drops without a word.
//
// Only the journal is opened here, never the store itself: closing a descriptor of the store would
// drop the locks SQLite holds on it (POSIX locks belong to the process), and SQLite syncs the store in
// its checkpoints anyway.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <string>
#include <mutex>
#include <optional>
#include <thread>

namespace engine::store {

class JournalSync {
public:
    explicit JournalSync(const std::filesystem::path& store);
    ~JournalSync();  // the syncs asked for so far are done first
    JournalSync(const JournalSync&) = delete;
    JournalSync& operator=(const JournalSync&) = delete;

    // Returns at once: every commit made before the call reaches the disk soon; `writes` is the
    // store's write count after them.
    void Request(uint64_t writes);
    // Returns once every commit requested before the call is on the disk.
    void Wait();
    // Syncs the worker has finished (each may cover several requests).
    uint64_t Syncs() const;

    // The record beside `store`: the write count last known on the disk; nullopt when there is none
    // (or it cannot be read).
    static std::filesystem::path RecordFile(const std::filesystem::path& store);
    static std::optional<uint64_t> ReadRecord(const std::filesystem::path& store);
    // Replaces the record (a new file synced, then renamed over the old one); false on failure.
    static bool WriteRecord(const std::filesystem::path& store, uint64_t writes, std::string* why = nullptr);

private:
    void Main();
    void SyncOnce(uint64_t writes);

    std::filesystem::path store_, journal_, folder_;
    bool folderSynced_ = false;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t requested_ = 0, covered_ = 0, syncs_ = 0;
    uint64_t writes_ = 0, recorded_ = 0;  // the store's write count asked for, and last recorded
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace engine::store
