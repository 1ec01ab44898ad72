#pragma once
// The preference store: a persistent map from key strings to typed values, 32-bit integers or strings.
// Kept in one SQLite table; every write is committed before it returns, so it outlives a killed process,
// and writes that belong together (a purchase: the coins and what they bought) commit as one. A worker
// puts each commit on the disk a few milliseconds later, so it outlives a power cut too, without the
// frame waiting for the disk (WaitDurable waits, for going to the background and quitting).
// There is no delete and no explicit save. Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::store {

class JournalSync;

class PreferenceStore {
public:
    // Opens (or creates) the store in `file`. Never fails: a damaged file is moved aside to
    // "<name>.corrupt-<YYYYmmdd-HHMMSS>" (with its "-wal" and "-shm", all or none) and a fresh store
    // starts in its place; a damaged journal ("-wal") is copied aside so with the store, and the store
    // goes on with what SQLite can still read of it; a store that can be read but not written shows
    // its progress and saves nothing (IsReadOnly); when no file can be used at all the store lives in
    // memory for this run. Each of these logs one line on "Store", as does a store that holds fewer
    // writes than were known to be on the disk (a journal damaged past what SQLite can tell).
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
    // A store that lasts for this run only.
    static std::unique_ptr<PreferenceStore> OpenInMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A value stored under the other type reads as absent for this type. The key "\0writes" (a NUL
    // first) is the store's own count of its writes and takes no write.
    int GetInt(std::string_view key, int def = 0) const;
    void SetInt(std::string_view key, int value);
    std::string GetString(std::string_view key, std::string_view def = "") const;
    void SetString(std::string_view key, std::string_view value);
    // True when the key holds a value of either type.
    bool HasKey(std::string_view key) const;

    // Runs `writes` and commits every write it made at once, when it returns: a process killed before
    // then keeps none of them. Reads inside see the writes made so far. A call inside another joins
    // it. When the file refuses any of them, all of them are kept for this run only (logged), as a
    // single failed write is; an exception from `writes` takes every write back and goes on up.
    void Transaction(const std::function<void()>& writes);

    // Returns once every commit so far is on the disk, not only with the operating system.
    void WaitDurable();
    // Syncs to the disk done so far (each covers every commit before it).
    uint64_t DurableSyncs() const;

    // Whether writes reach the file: false for an in-memory store, including the fallback after a
    // file could not be used, and for a read-only one.
    bool IsPersistent() const { return db_ != nullptr && !readOnly_; }
    // The file's progress can be read but not written (a read-only file or folder): every write
    // logs an error and lasts for this run only.
    bool IsReadOnly() const { return readOnly_; }
    // The file the store was asked to open; empty for OpenInMemory().
    const std::filesystem::path& File() const { return file_; }

    // The process-wide store the game reads and writes. Until SetCurrent gives it one (and after it
    // is given null) it is an in-memory store.
    static PreferenceStore& Current();
    static void SetCurrent(std::unique_ptr<PreferenceStore> store);

private:
    using Value = std::variant<int, std::string>;
    enum class OpenResult { Ok, Damaged, Failed };

    PreferenceStore() = default;
    static OpenResult Inspect(const std::filesystem::path& file, std::string& why);
    // `original`: false for the private copy of a read-only store, whose journal was looked at already.
    OpenResult Attach(const std::filesystem::path& file, std::string& why, bool original = true);
    OpenResult AttachCopy(const std::filesystem::path& file, std::string& why);
    OpenResult LoadIntoMemory(std::string& why);
    OpenResult Prepare(std::string& why);
    OpenResult Fail(int rc, std::string& why);
    void Close();
    // The value under `key` (overlay first, then the table); false when absent or unreadable.
    bool Read(std::string_view key, Value& out) const;
    void Write(std::string_view key, const Value& value);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* selectStmt_ = nullptr;
    sqlite3_stmt* upsertStmt_ = nullptr;
    sqlite3_stmt* countStmt_ = nullptr;  // the store's write count (a writable file's)
    bool readOnly_ = false;
    bool journalDamaged_ = false;  // and copied aside at open
    // While a transaction runs: what it wrote (to keep for this run if the commit fails), and whether a
    // write failed already (SQLite may have ended the transaction then, so the rest go to the overlay).
    bool inTransaction_ = false;
    bool transactionFailed_ = false;
    std::vector<std::pair<std::string, Value>> transactionWrites_;
    // Values this run could not write to the file (or every value of an in-memory store): reads see
    // them first, so a run stays consistent after a failed write.
    std::map<std::string, Value, std::less<>> overlay_;
    std::unique_ptr<JournalSync> sync_;  // a writable file's
    void Committed();
    uint64_t Writes() const;
    // Compares the write count with the one last recorded on the disk; `fresh`: a store started anew.
    void CheckRecord(bool fresh);
};

}  // namespace engine::store
