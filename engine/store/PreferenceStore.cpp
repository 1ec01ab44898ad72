#include "engine/store/PreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <system_error>
#include <utility>

namespace engine::store {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID";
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

// Moves a damaged store and its WAL companions aside; the companions keep their "-wal"/"-shm" suffix
// after the new name, so the moved-aside file still opens with its last commits for inspection.
// Returns the new path of the main file, or an empty path when it could not be moved.
std::filesystem::path Quarantine(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    const std::string base = file.string() + ".corrupt-" + LocalStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(file, target, ec);
    if (ec) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = file.string() + suffix;
        if (fs::exists(companion, ec)) fs::rename(companion, target + suffix, ec);
    }
    return target;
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
    OpenResult result = store->Attach(file, why);
    if (result == OpenResult::Damaged) {
        const auto moved = Quarantine(file);
        if (moved.empty()) {
            StoreLog().error("preferences file {} is damaged ({}) and cannot be moved aside; keeping "
                             "preferences in memory for this run",
                             file.string(), why);
            return store;
        }
        StoreLog().error("preferences file {} is damaged ({}); moved to {} and starting afresh", file.string(),
                         why, moved.string());
        result = store->Attach(file, why);
    }
    if (result != OpenResult::Ok) {
        StoreLog().error("cannot open preferences file {} ({}); keeping preferences in memory for this run",
                         file.string(), why);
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

PreferenceStore::OpenResult PreferenceStore::Attach(const std::filesystem::path& file, std::string& why) {
    Close();
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        if (const OpenResult seen = Inspect(file, why); seen != OpenResult::Ok) return seen;
    }
    auto fail = [&](int rc) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    };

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

    rc = sqlite3_prepare_v3(db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &selectStmt_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsertStmt_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return OpenResult::Ok;
}

void PreferenceStore::Close() {
    sqlite3_finalize(selectStmt_);
    sqlite3_finalize(upsertStmt_);
    selectStmt_ = upsertStmt_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

PreferenceStore::~PreferenceStore() { Close(); }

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
            default:
                break;
        }
    } else if (rc != SQLITE_DONE) {
        StoreLog().error("cannot read preference '{}': {}", key, sqlite3_errmsg(db_));
    }
    sqlite3_reset(selectStmt_);
    sqlite3_clear_bindings(selectStmt_);
    return found;
}

void PreferenceStore::Write(std::string_view key, const Value& value) {
    if (!db_) {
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
    } else {
        StoreLog().error("cannot save preference '{}' ({}); keeping it for this run only", key,
                         sqlite3_errmsg(db_));
        overlay_.insert_or_assign(std::string(key), value);
    }
    sqlite3_reset(upsertStmt_);
    sqlite3_clear_bindings(upsertStmt_);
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

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Write(key, Value(std::string(value)));
}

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
