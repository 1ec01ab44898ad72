#include "engine/store/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/WriteFailures.h"
#include "engine/store/internal/JournalSync.h"
#include "engine/store/internal/WalJournal.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace engine::store {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID";
// The store's own count of its writes, under a key no name can be ("\0writes"): a trigger
// adds one in the same transaction as each write (and the same page, so a commit writes no more), so
// a journal that lost writes known to be on the disk shows at the next open (JournalSync's record).
constexpr const char* kCreateCounter =
    "CREATE TRIGGER IF NOT EXISTS count_inserts AFTER INSERT ON prefs WHEN new.key <> char(0) || 'writes' BEGIN "
    "INSERT INTO prefs (key, value) VALUES (char(0) || 'writes', 1) ON CONFLICT (key) DO UPDATE SET value = value + 1; "
    "END;"
    "CREATE TRIGGER IF NOT EXISTS count_updates AFTER UPDATE ON prefs WHEN new.key <> char(0) || 'writes' BEGIN "
    "INSERT INTO prefs (key, value) VALUES (char(0) || 'writes', 1) ON CONFLICT (key) DO UPDATE SET value = value + 1; "
    "END;";
constexpr const char* kCount = "SELECT value FROM prefs WHERE key = char(0) || 'writes'";
constexpr std::string_view kCountKey("\0writes", 7);
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
// Another program holding the file briefly (a backup, an inspector) should not fail a write at once.
constexpr int kBusyTimeoutMs = 250;

spdlog::logger& StoreLog() { return engine::log::Get("Store"); }

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement to its end, handing each result row to `row`.
template <typename RowFn>
int Query(sqlite3* db, const char* sql, RowFn&& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

namespace fs = std::filesystem;

// SQLite's companions of a store: the write-ahead journal and its shared index.
constexpr const char* kCompanions[] = {"-wal", "-shm"};

bool SyncPath(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Sets a store aside as "<name>.corrupt-<YYYYmmdd-HHMMSS>" with its companions, which keep their
// suffix after the new name, so the set-aside store still opens with its last commits for inspection.
// All of them or none: a move renames the companions first (a store without its journal would lose
// commits) and puts them back when the store cannot follow; a copy is written in full and synced
// under temporary names before the copies take their names, the store's last.
// Returns the new path of the store, or an empty path when nothing was set aside.
fs::path SetAside(const fs::path& file, bool copy) {
    const std::string base = file.string() + ".corrupt-" + LocalStamp();
    std::string target = base;
    std::error_code ec;
    auto taken = [&](const std::string& name) {
        for (const char* suffix : {"", "-wal", "-shm"})
            if (fs::exists(name + suffix, ec) || fs::exists(name + suffix + ".part", ec)) return true;
        return false;
    };
    for (int n = 1; taken(target); ++n) target = base + "-" + std::to_string(n);

    std::vector<std::string> suffixes;  // the store itself last
    for (const char* suffix : kCompanions)
        if (fs::exists(file.string() + suffix, ec)) suffixes.push_back(suffix);
    suffixes.push_back("");

    if (!copy) {
        std::vector<std::string> moved;
        for (const auto& suffix : suffixes) {
            fs::rename(file.string() + suffix, target + suffix, ec);
            if (ec) {
                for (const auto& back : moved) fs::rename(target + back, file.string() + back, ec);
                return {};
            }
            moved.push_back(suffix);
        }
    } else {
        // None of these names was taken, so a failure can clear them all.
        auto discard = [&] {
            for (const auto& suffix : suffixes) {
                fs::remove(target + suffix + ".part", ec);
                fs::remove(target + suffix, ec);
            }
            return fs::path();
        };
        for (const auto& suffix : suffixes) {
            const std::string part = target + suffix + ".part";
            if (!fs::copy_file(file.string() + suffix, part, ec) || !SyncPath(part)) return discard();
        }
        for (const auto& suffix : suffixes) {
            fs::rename(target + suffix + ".part", target + suffix, ec);
            if (ec) return discard();
        }
    }
    SyncPath(file.has_parent_path() ? file.parent_path() : fs::path("."));
    return target;
}

// SQLite would replay a damaged journal only up to the damage, drop the rest without a word and
// delete the journal at close: before the store is opened, the journal as found is copied aside with
// the store, as evidence of what was lost. True when the journal is damaged.
bool SetAsideDamagedJournal(const fs::path& file) {
    const fs::path wal = file.string() + "-wal";
    const WalJournal journal = WalJournal::Read(wal);
    std::error_code ec;
    if (!journal.Damaged() || !fs::exists(file, ec)) return false;
    const std::string kept = journal.HeaderIntact()
                                 ? std::to_string(journal.ReadableCommits()) + " of its " +
                                       std::to_string(journal.ReadableCommits() + journal.LostCommits()) + " commits"
                                 : "none of its commits";
    const fs::path copy = SetAside(file, true);
    if (copy.empty()) {
        StoreLog().error(
            "preferences journal {} is damaged ({}) and cannot be copied aside; going on with "
            "the progress that can still be read ({})",
            wal.string(), journal.Problem(), kept);
    } else {
        StoreLog().error(
            "preferences journal {} is damaged ({}); copied it with the store to {} and {}-wal; "
            "going on with the progress that can still be read ({})",
            wal.string(), journal.Problem(), copy.string(), copy.string(), kept);
    }
    return true;
}

// Why the store's file cannot be written, or empty when it can: SQLite writes the file and creates
// its companions next to it.
std::string WhyUnwritable(const fs::path& file) {
    if (access(file.c_str(), W_OK) != 0) return "the file: " + std::string(std::strerror(errno));
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (access(folder.c_str(), W_OK) != 0) return "its folder: " + std::string(std::strerror(errno));
    return {};
}

// Companions left read-only (by a run that opened a read-only store) would keep every write failing
// after the store's own permission is restored.
void MakeCompanionsWritable(const fs::path& file) {
    for (const char* suffix : kCompanions) {
        const fs::path companion = file.string() + suffix;
        std::error_code ec;
        if (!fs::exists(companion, ec) || access(companion.c_str(), W_OK) == 0) continue;
        fs::permissions(companion, fs::perms::owner_write, fs::perm_options::add, ec);
        if (!ec) StoreLog().info("{} was read-only; made it writable again, as its store is", companion.string());
    }
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore());
    store->file_ = file;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    std::string why;
    // SQLite would wait for ever on a FIFO in the store's or its journal's place.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (!AbsentOrRegular(file.string() + suffix, &why)) {
            StoreLog().error("cannot open preferences file {}{} ({}); keeping preferences in memory for this run",
                             file.string(), suffix, why);
            return store;
        }
    }
    OpenResult result = store->Attach(file, why);
    const bool setAside = result == OpenResult::Damaged;
    if (result == OpenResult::Damaged) {
        const auto moved = SetAside(file, false);
        if (moved.empty()) {
            StoreLog().error(
                "preferences file {} is damaged ({}) and cannot be moved aside; keeping "
                "preferences in memory for this run",
                file.string(), why);
            return store;
        }
        StoreLog().error("preferences file {} is damaged ({}); moved to {} and starting afresh", file.string(), why,
                         moved.string());
        result = store->Attach(file, why);
    }
    if (result != OpenResult::Ok) {
        StoreLog().error("cannot open preferences file {} ({}); keeping preferences in memory for this run",
                         file.string(), why);
    } else if (store->readOnly_) {
        StoreLog().warn(
            "preferences file {} cannot be written ({}); showing the saved progress, but nothing "
            "is saved this run",
            file.string(), why);
    } else if (store->journalDamaged_) {
        // What SQLite could read is in the store now; the damaged rest of the journal goes, so a later
        // start does not find it again. A store in use by another run keeps its journal (busy).
        sqlite3_exec(store->db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
    if (result == OpenResult::Ok && !store->readOnly_) {
        store->CheckRecord(setAside);
        store->sync_ = std::make_unique<JournalSync>(file);
    }
    return store;
}

// Looks at an existing file through a read-only connection, which never checkpoints or removes a WAL
// file on close: a damaged store is moved aside exactly as it was found.
PreferenceStore::OpenResult PreferenceStore::Inspect(const std::filesystem::path& file, std::string& why) {
    using R = OpenResult;
    sqlite3* db = nullptr;
    auto done = [&](R result, int rc, std::string message) {
        if (result != R::Ok) why = std::move(message);
        if (result == R::Failed && IsDamage(rc)) result = R::Damaged;
        sqlite3_close(db);
        return result;
    };
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) return done(R::Failed, rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // A file that is not a database fails here already: SQLite reads the header on first use.
    std::string check;
    rc = Query(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
        if (check.empty()) check = ColumnText(s, 0);
    });
    if (rc != SQLITE_OK) return done(R::Failed, rc, sqlite3_errmsg(db));
    if (check != "ok") return done(R::Damaged, SQLITE_CORRUPT, "integrity check: " + check);

    // The table, when there is one, must be exactly ours; anything else under its name is damage.
    std::string type;
    int strict = 0, withoutRowid = 0;
    rc = Query(db, "SELECT type, strict, wr FROM pragma_table_list WHERE schema = 'main' AND name = 'prefs'",
               [&](sqlite3_stmt* s) {
                   type = ColumnText(s, 0);
                   strict = sqlite3_column_int(s, 1);
                   withoutRowid = sqlite3_column_int(s, 2);
               });
    if (rc != SQLITE_OK) return done(R::Failed, rc, sqlite3_errmsg(db));
    if (type.empty()) return done(R::Ok, SQLITE_OK, {});
    std::string columns;
    rc = Query(db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid", [&](sqlite3_stmt* s) {
        columns += ColumnText(s, 0) + " " + ColumnText(s, 1) + " " + std::to_string(sqlite3_column_int(s, 2)) + ";";
    });
    if (rc != SQLITE_OK) return done(R::Failed, rc, sqlite3_errmsg(db));
    if (type != "table" || strict != 1 || withoutRowid != 1 || columns != "key TEXT 1;value ANY 0;") {
        return done(R::Damaged, SQLITE_CORRUPT, "unexpected shape of table prefs: " + type + " " + columns);
    }
    return done(R::Ok, SQLITE_OK, {});
}

PreferenceStore::OpenResult PreferenceStore::Fail(int rc, std::string& why) {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    Close();
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
}

PreferenceStore::OpenResult PreferenceStore::Attach(const std::filesystem::path& file, std::string& why,
                                                    bool original) {
    Close();
    readOnly_ = journalDamaged_ = false;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        if (why = WhyUnwritable(file); !why.empty() && original) return AttachCopy(file, why);
        MakeCompanionsWritable(file);
        if (const OpenResult seen = Inspect(file, why); seen != OpenResult::Ok) return seen;
        // The store is sound (a damaged one is set aside whole, journal and all); its journal may not be.
        if (original) journalDamaged_ = SetAsideDamagedJournal(file);
    }
    auto fail = [&](int rc) { return Fail(rc, why); };

    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    std::string mode;
    rc = Query(db_, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
    if (rc != SQLITE_OK) return fail(rc);
    if (mode != "wal") StoreLog().warn("preferences file {} runs in journal mode '{}'", file.string(), mode);
    // In WAL mode a commit reaches the operating system before it returns: a killed process keeps it.
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_exec(db_, kCreateCounter, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, kCount, -1, SQLITE_PREPARE_PERSISTENT, &countStmt_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return Prepare(why);
}

PreferenceStore::OpenResult PreferenceStore::Prepare(std::string& why) {
    int rc = sqlite3_prepare_v3(db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &selectStmt_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsertStmt_, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, why);
    return OpenResult::Ok;
}

// SQLite would create its index (-shm) next to a read-only store with the store's own permissions,
// where it keeps writes failing once the permissions are restored, and cannot read a journal in a
// read-only folder at all. So the store and its journal are read from a private copy, into memory,
// and nothing is left next to the store. `why` holds the reason the file cannot be written.
PreferenceStore::OpenResult PreferenceStore::AttachCopy(const std::filesystem::path& file, std::string& why) {
    const std::string reason = why;
    SetAsideDamagedJournal(file);
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    std::string pattern = (temp / "skyway-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        why = reason + "; no private copy: " + std::strerror(errno);
        return OpenResult::Failed;
    }
    const fs::path folder = pattern;
    const fs::path copy = folder / file.filename();
    // The copies carry the store's permissions along: made the run's own to open for writing.
    for (const char* suffix : {"", "-wal"}) {
        const fs::path from = file.string() + suffix, to = copy.string() + suffix;
        if (ec || (*suffix && !fs::exists(from, ec))) continue;
        if (fs::copy_file(from, to, ec)) fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, ec);
    }
    OpenResult result = OpenResult::Failed;
    if (ec) why = reason + "; no private copy: " + ec.message();
    else if ((result = Attach(copy, why, false)) == OpenResult::Ok) result = LoadIntoMemory(why);
    fs::remove_all(folder, ec);
    if (result == OpenResult::Ok) {
        readOnly_ = true;
        why = reason;
    }
    return result;
}

PreferenceStore::OpenResult PreferenceStore::LoadIntoMemory(std::string& why) {
    sqlite3* memory = nullptr;
    int rc = sqlite3_open(":memory:", &memory);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(memory, "main", db_, "main");
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(memory);
        if (backup) sqlite3_backup_finish(backup);
    }
    Close();
    db_ = memory;
    if (rc != SQLITE_DONE) return Fail(rc, why);
    return Prepare(why);
}

void PreferenceStore::Close() {
    sync_.reset();  // every commit on the disk before SQLite's last checkpoint removes the journal
    sqlite3_finalize(countStmt_);
    countStmt_ = nullptr;
    sqlite3_finalize(selectStmt_);
    sqlite3_finalize(upsertStmt_);
    selectStmt_ = upsertStmt_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

PreferenceStore::~PreferenceStore() { Close(); }

uint64_t PreferenceStore::Writes() const {
    if (!countStmt_) return 0;
    uint64_t n = 0;
    if (sqlite3_step(countStmt_) == SQLITE_ROW) n = static_cast<uint64_t>(sqlite3_column_int64(countStmt_, 0));
    sqlite3_reset(countStmt_);
    return n;
}

void PreferenceStore::Committed() {
    if (sync_) sync_->Request(Writes());
}

void PreferenceStore::CheckRecord(bool fresh) {
    const uint64_t have = Writes();
    const std::optional<uint64_t> recorded = JournalSync::ReadRecord(file_);
    if (!recorded) return;
    // A journal found damaged has said so already, with what it lost.
    if (!fresh && !journalDamaged_ && *recorded > have) {
        StoreLog().error(
            "preferences file {} lost {} writes that were on the disk: it holds {} of the {} recorded in {}; its "
            "journal was damaged, and the progress those writes carried is gone",
            file_.string(), *recorded - have, have, *recorded, JournalSync::RecordFile(file_).string());
    }
    // Said once; a store started afresh (the old one set aside) counts from its own start.
    if (*recorded > have) JournalSync::WriteRecord(file_, have);
}

void PreferenceStore::WaitDurable() {
    if (sync_) sync_->Wait();
}

uint64_t PreferenceStore::DurableSyncs() const { return sync_ ? sync_->Syncs() : 0; }

bool PreferenceStore::Read(std::string_view key, Value& out) const {
    if (auto it = overlay_.find(key); it != overlay_.end()) {
        out = it->second;
        return true;
    }
    if (!db_) return false;

    bool found = false;
    sqlite3_bind_text(selectStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(selectStmt_);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(selectStmt_, 0)) {
            case SQLITE_INTEGER: {
                // Only 32-bit values are ever written; anything wider came from elsewhere and is ignored.
                const sqlite3_int64 v = sqlite3_column_int64(selectStmt_, 0);
                if (v >= INT_MIN && v <= INT_MAX) {
                    out = static_cast<int>(v);
                    found = true;
                }
                break;
            }
            case SQLITE_TEXT:
                out = ColumnText(selectStmt_, 0);
                found = true;
                break;
            default: break;
        }
    } else if (rc != SQLITE_DONE) {
        StoreLog().error("cannot read preference '{}': {}", key, sqlite3_errmsg(db_));
    }
    sqlite3_reset(selectStmt_);
    sqlite3_clear_bindings(selectStmt_);
    return found;
}

void PreferenceStore::Write(std::string_view key, const Value& value) {
    if (key == kCountKey) {
        StoreLog().error("the preference name \\0writes is the store's own; not saved");
        return;
    }
    if (inTransaction_) {
        transactionWrites_.emplace_back(std::string(key), value);
        if (transactionFailed_) {
            overlay_.insert_or_assign(std::string(key), value);
            return;
        }
    }
    if (!db_ || readOnly_) {
        if (readOnly_) {
            StoreLog().error(
                "cannot save preference '{}' (preferences file {} is read-only); keeping it for "
                "this run only",
                key, file_.string());
        } else if (!file_.empty()) {
            // The file could not be opened at all (its line said why): this run's progress is lost.
            ReportWriteFailure("cannot save preference '" + std::string(key) + "': " + file_.string() +
                               " could not be opened");
        }
        overlay_.insert_or_assign(std::string(key), value);
        return;
    }
    sqlite3_bind_text(upsertStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsertStmt_, 2, *i);
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(upsertStmt_, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(upsertStmt_);
    if (rc == SQLITE_DONE) {
        if (auto it = overlay_.find(key); it != overlay_.end()) overlay_.erase(it);
        if (!inTransaction_) Committed();
    } else {
        StoreLog().error("cannot save preference '{}' ({}); keeping it for this run only", key, sqlite3_errmsg(db_));
        ReportWriteFailure("cannot save preference '" + std::string(key) + "' in " + file_.string() + ": " +
                           sqlite3_errmsg(db_));
        overlay_.insert_or_assign(std::string(key), value);
        if (inTransaction_) transactionFailed_ = true;
    }
    sqlite3_reset(upsertStmt_);
    sqlite3_clear_bindings(upsertStmt_);
}

void PreferenceStore::Transaction(const std::function<void()>& writes) {
    // The overlay of an in-memory or read-only store is all or nothing already; an outer transaction
    // commits the inner one's writes.
    if (inTransaction_ || !db_ || readOnly_) {
        writes();
        return;
    }
    const auto overlayBefore = overlay_;
    inTransaction_ = true;
    transactionFailed_ = false;
    transactionWrites_.clear();
    if (const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        StoreLog().error("cannot begin saving preferences together ({})", sqlite3_errmsg(db_));
        transactionFailed_ = true;
    }
    const auto end = [this] {
        inTransaction_ = false;
        transactionWrites_.clear();
    };
    try {
        writes();
    } catch (...) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        overlay_ = overlayBefore;
        end();
        throw;
    }
    if (!transactionFailed_ && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        StoreLog().error("cannot save {} preferences together ({}); keeping them for this run only",
                         transactionWrites_.size(), sqlite3_errmsg(db_));
        transactionFailed_ = true;
    }
    if (transactionFailed_) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        for (auto& [key, value] : transactionWrites_) overlay_.insert_or_assign(std::move(key), std::move(value));
    } else {
        Committed();
    }
    end();
}

int PreferenceStore::GetInt(std::string_view key, int def) const {
    Value v;
    if (Read(key, v)) {
        if (const int* i = std::get_if<int>(&v)) return *i;
    }
    return def;
}

void PreferenceStore::SetInt(std::string_view key, int value) { Write(key, Value(value)); }

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
    Value v;
    if (Read(key, v)) {
        if (auto* s = std::get_if<std::string>(&v)) return std::move(*s);
    }
    return std::string(def);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) { Write(key, Value(std::string(value))); }

bool PreferenceStore::HasKey(std::string_view key) const {
    Value v;
    return Read(key, v);
}

namespace {
std::unique_ptr<PreferenceStore>& CurrentSlot() {
    static std::unique_ptr<PreferenceStore> current;
    return current;
}
}  // namespace

PreferenceStore& PreferenceStore::Current() {
    auto& slot = CurrentSlot();
    if (!slot) slot = OpenInMemory();
    return *slot;
}

void PreferenceStore::SetCurrent(std::unique_ptr<PreferenceStore> store) { CurrentSlot() = std::move(store); }

}  // namespace engine::store
