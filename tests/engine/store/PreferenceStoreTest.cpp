#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "engine/store/internal/WalJournal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/KillChild.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"
#include "support/WorldFixture.h"

namespace fs = std::filesystem;
using engine::store::PreferenceStore;
using engine::store::Prefs;
using engine::store::WalJournal;
using testing_support::KillChildAfterAcks;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Finds the stores that were set aside, counting each once: "prefs.db.corrupt-20260101-000000" is
// taken, the same name with "-wal" or "-shm" after it is not. The order is whatever the directory
// gives, so callers with more than one result must sort.
std::vector<fs::path> CorruptCopies(const fs::path& dir, const std::string& name) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const auto file = entry.path().filename().string();
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        if (file.rfind(name + ".corrupt-", 0) == 0 && file.find("-wal") == std::string::npos &&
            file.find("-shm") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// A file that cannot be opened reads as an empty string, so a comparison with expected bytes fails
// instead of throwing.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a connection of our own, to shape files the way another program (or damage) would.
void RawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // ASSERT leaves only this helper; the calling test goes on with the failure recorded.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    // SQLite allocated the message, so SQLite must free it. Null, as after success, is allowed.
    sqlite3_free(err);
    sqlite3_close(db);
}

// Asks SQLite for the stored type, bypassing the store's own reading. "absent" stands for a
// missing row and also for a query that cannot be prepared, such as when there is no prefs table.
std::string RawTypeOf(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    // Opened read-only so that looking at a missing file does not create it.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    std::string type = "absent";
    if (sqlite3_prepare_v2(db, "SELECT typeof(value) FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // The text belongs to the statement and is gone after finalize, so it is copied into
        // `type` first.
        if (sqlite3_step(stmt) == SQLITE_ROW) type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    // Must come before the close: sqlite3_close refuses while a statement is still open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return type;
}

// Counts error level and above, so a critical line would count too.
size_t StoreErrors(const LogCapture& log) {
    size_t n = 0;
    for (const auto& line : log.Lines())
        if (line.level >= spdlog::level::err && line.text.find("[Store]") != std::string::npos) ++n;
    return n;
}

// Compares for exactly the warning level, so a line counted as an error is not counted here as
// well.
size_t StoreWarnings(const LogCapture& log) {
    size_t n = 0;
    for (const auto& line : log.Lines())
        if (line.level == spdlog::level::warn && line.text.find("[Store]") != std::string::npos) ++n;
    return n;
}

// Runs `writes` on the store in a child process that is then killed: what it committed is in the
// journal (-wal) only, as after a crash.
void KilledWriter(const fs::path& file, const std::function<void(PreferenceStore&)>& writes) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = PreferenceStore::Open(file);
        writes(*store);
        // SIGKILL cannot be caught, so no destructor runs and SQLite gets no chance to copy the
        // journal into the main file and delete it.
        kill(getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Insists on death by that signal. A child that stopped earlier for another reason would leave
    // a different journal from the one the test is about.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// Every file in `dir` with its size and permissions, to see that a run changed nothing there.
std::string Listing(const fs::path& dir) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // A new stream per entry keeps the octal mode of the permissions from leaking into the
        // next file's size, which is meant to be decimal.
        std::ostringstream line;
        line << entry.path().filename().string() << " " << fs::file_size(entry.path()) << " " << std::oct
             << static_cast<unsigned>(fs::status(entry.path()).permissions());
        entries.push_back(line.str());
    }
    // Directory order is not fixed, and two listings are compared as plain text.
    std::sort(entries.begin(), entries.end());
    std::string text;
    for (const auto& e : entries) text += e + "\n";
    return text;
}

bool HasPartialCopies(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".part") return true;
    return false;
}

}  // namespace

// The same behaviour holds for a store in a file and one in memory.
struct StoreKind {
    const char* name;
    bool onDisk;
};
// GoogleTest finds this overload through the type's namespace and uses it in messages; without it
// the parameter would be printed as raw bytes.
void PrintTo(const StoreKind& k, std::ostream* os) { *os << k.name; }

class StoreBehaviour : public ::testing::TestWithParam<StoreKind> {
protected:
    TempDir dir;
    // The store is a local of the test body and `dir` a member of the fixture, so the store is
    // closed before its directory goes away.
    std::unique_ptr<PreferenceStore> Make() {
        return GetParam().onDisk ? PreferenceStore::Open(dir.Path() / "prefs.db") : PreferenceStore::OpenInMemory();
    }
};

TEST_P(StoreBehaviour, AbsentKeysReadAsTheDefault) {
    auto store = Make();
    EXPECT_EQ(store->IsPersistent(), GetParam().onDisk);
    EXPECT_FALSE(store->HasKey("music"));
    EXPECT_EQ(store->GetInt("music"), 0);
    EXPECT_EQ(store->GetInt("music", 1), 1);
    EXPECT_EQ(store->GetString("isFbLike"), "");
    EXPECT_EQ(store->GetString("LastSavedDate1", "1"), "1");
}

TEST_P(StoreBehaviour, IntegersAndStringsStayApartUnderOneKey) {
    auto store = Make();
    store->SetInt("k", 7);
    EXPECT_TRUE(store->HasKey("k"));
    EXPECT_EQ(store->GetInt("k", -1), 7);
    // A read with the wrong type gives the caller's default; nothing is converted, and the value
    // stays as it was.
    EXPECT_EQ(store->GetString("k", "def"), "def");

    // "7" as text is not the integer 7.
    store->SetString("k", "7");
    EXPECT_TRUE(store->HasKey("k"));
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k", "def"), "7");

    // Zero is also what GetInt returns for a missing key by default, so the read passes -1 to tell
    // a stored 0 from an absent one.
    store->SetInt("k", 0);
    EXPECT_EQ(store->GetInt("k", -1), 0);
    EXPECT_EQ(store->GetString("k", "def"), "def");
}

TEST_P(StoreBehaviour, KeepsEdgeValuesExactly) {
    auto store = Make();
    // The length is given because the constructor for a plain C string would stop at the NUL and
    // keep just "a".
    const std::string withNul("a\0b", 3);
    // Pasted into SQL text this key would end the literal and drop the table; it has to reach
    // SQLite as data.
    const std::string hostileKey = "x'); DROP TABLE prefs; --";
    store->SetInt("min", INT_MIN);
    store->SetInt("max", INT_MAX);
    store->SetString("empty", "");
    store->SetString("nul", withNul);
    store->SetString("utf8", "Grüße 🚗");
    store->SetInt(hostileKey, 5);
    store->SetInt("", 9);
    store->SetString("Case", "upper");
    store->SetString("case", "lower");

    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    // An empty string is a value: the key exists, and the default must not take its place.
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "def"), "");
    EXPECT_EQ(store->GetString("nul"), withNul);
    EXPECT_EQ(store->GetString("utf8"), "Grüße 🚗");
    EXPECT_EQ(store->GetInt(hostileKey), 5);
    EXPECT_EQ(store->GetInt(""), 9);
    // Keys are compared by case, so these two are separate entries.
    EXPECT_EQ(store->GetString("Case"), "upper");
    EXPECT_EQ(store->GetString("case"), "lower");
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoreBehaviour, ::testing::Values(StoreKind{"File", true}, StoreKind{"Memory", false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(PreferenceStore, ValuesSurviveAReopenWithTheirTypes) {
    TempDir dir;
    const auto file = dir.Path() / "data" / "prefs.db";  // the folder is created on open
    {
        // The inner scope closes this store, so the one below reads from the file and not from
        // anything held in memory.
        auto store = PreferenceStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        store->SetString("vehicleUnlocked", "1000000000");
        store->SetInt("totalCoins", 250);
        store->SetInt("levelUnlocked", 1);
        store->SetInt("levelUnlocked", 2);
        store->SetString("number", "42");
    }
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(store->GetString("vehicleUnlocked"), "1000000000");
    EXPECT_EQ(store->GetInt("totalCoins"), 250);
    EXPECT_EQ(store->GetInt("levelUnlocked"), 2);
    // "42" was written as text and must still be text after the reopen, so the integer read falls
    // back to -1.
    EXPECT_EQ(store->GetInt("number", -1), -1);
    EXPECT_EQ(store->GetString("number"), "42");
    EXPECT_FALSE(store->HasKey("music"));
}

TEST(PreferenceStore, AWriteIsInTheFileWhenItReturns) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    auto store = PreferenceStore::Open(file);
    store->SetInt("coins", 3);
    // The same digit as above but as text, so the check on the file shows that the type is stored
    // along with the value.
    store->SetString("name", "3");
    // Read by another connection while ours is still open: committed, and typed in the file itself.
    EXPECT_EQ(RawTypeOf(file, "coins"), "integer");
    EXPECT_EQ(RawTypeOf(file, "name"), "text");
    EXPECT_EQ(RawTypeOf(file, "other"), "absent");
}

// `damage` receives the path where the store will be opened and leaves a bad file there. It may
// build a real store first and then spoil it.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    bool keepsBytes;  // the moved-aside file holds exactly what was there
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, IsMovedAsideAndAFreshStoreStarts) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    GetParam().damage(file);
    // Taken after the damage and before Open, as this is what the moved-aside copy must equal.
    const std::string before = ReadBytes(file);

    // Capturing starts after the damage is done, because a case may open stores of its own while
    // preparing the file.
    LogCapture log;
    {
        auto store = PreferenceStore::Open(file);
        EXPECT_EQ(StoreErrors(log), 1u) << "one line on Store for the damage";
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_FALSE(store->HasKey("totalCoins"));
        // The fresh store must be usable at once; the value is looked for again after the reopen
        // below.
        store->SetInt("totalCoins", 11);
    }
    const auto moved = CorruptCopies(dir.Path(), "prefs.db");
    ASSERT_EQ(moved.size(), 1u);
    // <name>.corrupt-YYYYmmdd-HHMMSS
    EXPECT_EQ(moved[0].filename().string().size(), std::string("prefs.db.corrupt-20260101-000000").size());
    if (GetParam().keepsBytes) {
        EXPECT_TRUE(ReadBytes(moved[0]) == before) << "the moved-aside file is untouched";
    }

    auto reopened = PreferenceStore::Open(file);
    EXPECT_EQ(reopened->GetInt("totalCoins"), 11);
    // The same capture is still running, so an unchanged count of 1 means that the second Open
    // added no error.
    EXPECT_EQ(StoreErrors(log), 1u) << "the fresh file opens cleanly";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        DamageCase{"RandomBytes",
                   [](const fs::path& f) {
                       std::mt19937 rng(7);
                       std::string bytes(8192, '\0');
                       for (auto& c : bytes) c = static_cast<char>(rng());
                       WriteBytes(f, bytes);
                   },
                   true},
        DamageCase{"ShortText", [](const fs::path& f) { WriteBytes(f, "not a database at all\n"); }, true},
        DamageCase{"TableWithRowid",
                   [](const fs::path& f) {
                       RawExec(f,
                               "CREATE TABLE prefs (key TEXT PRIMARY KEY, value ANY) STRICT;"
                               "INSERT INTO prefs VALUES ('totalCoins', 5);");
                   },
                   true},
        DamageCase{
            "LooseTable",
            [](const fs::path& f) { RawExec(f, "CREATE TABLE prefs (key, value, PRIMARY KEY (key)) WITHOUT ROWID;"); },
            true},
        DamageCase{"ViewInItsPlace",
                   [](const fs::path& f) { RawExec(f, "CREATE VIEW prefs AS SELECT 'a' AS key, 1 AS value;"); }, true},
        DamageCase{"DamagedPages",
                   [](const fs::path& f) {
                       // A real store, then garbage over everything after its header page.
                       {
                           auto store = PreferenceStore::Open(f);
                           for (int i = 0; i < 500; ++i)
                               store->SetString("key" + std::to_string(i), std::string(100, 'x'));
                       }
                       RawExec(f, "PRAGMA wal_checkpoint(TRUNCATE);");
                       std::string bytes = ReadBytes(f);
                       ASSERT_GT(bytes.size(), 8192u);
                       for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
                       WriteBytes(f, bytes);
                       std::error_code ec;
                       fs::remove(f.string() + "-wal", ec);
                       fs::remove(f.string() + "-shm", ec);
                   },
                   true}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(PreferenceStore, MovesTheWalCompanionsAsideWithTheFile) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    WriteBytes(file, "garbage garbage garbage");
    // The journal must move under the same new name as its store. Left behind, it would lie next
    // to a fresh database it does not belong to.
    WriteBytes(file.string() + "-wal", "wal leftovers");
    LogCapture log;
    auto store = PreferenceStore::Open(file);
    const auto moved = CorruptCopies(dir.Path(), "prefs.db");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadBytes(moved[0].string() + "-wal"), "wal leftovers");
    EXPECT_TRUE(store->IsPersistent());
}

TEST(PreferenceStore, TwoDamagesInOneSecondKeepBothCopies) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    LogCapture log;
    WriteBytes(file, "first garbage");
    // Resetting at once closes the fresh store, so the next WriteBytes replaces a file that nobody
    // holds open.
    PreferenceStore::Open(file).reset();
    WriteBytes(file, "second garbage");
    PreferenceStore::Open(file).reset();
    const auto moved = CorruptCopies(dir.Path(), "prefs.db");
    // Names carry the time to the second, so two moves this close together can want the same one;
    // the second must pick another instead of overwriting the first.
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents{ReadBytes(moved[0]), ReadBytes(moved[1])};
    // The copies come in directory order, so they are sorted before the comparison.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST(PreferenceStore, FallsBackToMemoryWhenNoFileCanBeUsed) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    fs::create_directory(file);  // a folder where the file should be
    LogCapture log;
    auto store = PreferenceStore::Open(file);
    // The store still works, but its values last only as long as the object.
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(StoreErrors(log), 1u);
    store->SetInt("totalCoins", 4);
    EXPECT_EQ(store->GetInt("totalCoins"), 4);
    EXPECT_TRUE(fs::is_directory(file)) << "nothing that is not ours is moved";
}

TEST(PreferenceStore, AFailedWriteIsKeptForThisRun) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    auto store = PreferenceStore::Open(file);
    store->SetInt("totalCoins", 10);

    // Another connection holds the write lock past the store's patience: the write cannot commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock right away instead of at the first write. In WAL mode readers
    // are not blocked by it, so only the store's writes fail.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    store->SetInt("totalCoins", 20);
    store->SetString("isShare", "true");
    // One error for each of the two failed writes.
    EXPECT_EQ(StoreErrors(log), 2u);
    // The file still says 10. The failed value is kept in memory and goes before the file when
    // read.
    EXPECT_EQ(store->GetInt("totalCoins"), 20);
    // The kept value has a type as well, so asking for it as a string gives the default.
    EXPECT_EQ(store->GetString("totalCoins", "def"), "def");
    EXPECT_TRUE(store->HasKey("isShare"));
    EXPECT_EQ(store->GetString("isShare"), "true");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Once writes go through again the file catches up key by key.
    store->SetInt("totalCoins", 30);
    // The successful write must also retire the kept 20, or it would go on hiding the 30 in the
    // file.
    EXPECT_EQ(store->GetInt("totalCoins"), 30);
    store.reset();
    auto reopened = PreferenceStore::Open(file);
    EXPECT_EQ(reopened->GetInt("totalCoins"), 30);
    EXPECT_FALSE(reopened->HasKey("isShare")) << "that write never reached the file";
}

TEST(PreferenceStore, ReadsCommitsLeftInTheWalAfterACrash) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = PreferenceStore::Open(file);
        store->SetInt("totalCoins", 90);
        store->SetString("isFbLike", "true");
        _exit(0);  // no close: the commits are only in the WAL file
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Checks the setup: with an empty journal the rest would pass without testing any recovery.
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
    fs::remove(file.string() + "-shm");  // the shared index is rebuilt from the WAL

    LogCapture log;
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(StoreErrors(log), 0u);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("totalCoins"), 90);
    EXPECT_EQ(store->GetString("isFbLike"), "true");
}

TEST(PreferenceStore, AFullDiskKeepsTheRunConsistent) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    // The file size limit stands in for a full disk; it is set in a child so this process keeps its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Assertions in the child would not reach this process's results, so each check sets one
        // bit and the sum becomes the exit status: 6, for example, means that both reads were
        // wrong while the logging was right.
        int failures = 0;
        {
            LogCapture log;
            auto store = PreferenceStore::Open(file);
            store->SetInt("levelUnlocked", 2);
            // By default this signal kills a process that writes past its limit. Ignored, the
            // write fails with an error the store can handle.
            std::signal(SIGXFSZ, SIG_IGN);
            // The limit is the journal's present size, so it cannot grow by a single byte. It is
            // taken after the first commit, which is why level 2 is still there at the end.
            const rlimit limit{static_cast<rlim_t>(fs::file_size(file.string() + "-wal")),
                               static_cast<rlim_t>(fs::file_size(file.string() + "-wal"))};
            setrlimit(RLIMIT_FSIZE, &limit);
            // 200,000 characters need far more than one page, so this write has to extend the
            // journal.
            store->SetString("vehicleUnlocked", std::string(200'000, '1'));
            store->SetInt("levelUnlocked", 3);
            // Two writes were made under the limit, and each must be logged.
            if (StoreErrors(log) != 2) failures |= 1;
            if (store->GetString("vehicleUnlocked") != std::string(200'000, '1')) failures |= 2;
            if (store->GetInt("levelUnlocked") != 3) failures |= 4;
        }
        // Leaves without running destructors, so the child's copy of `dir` does not clean up the
        // directory the parent still needs.
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not logged, 2/4: the run did not read back what it wrote";

    LogCapture log;
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(StoreErrors(log), 0u) << "a failed write leaves no damage behind";
    // The 3 lived only in the child's memory; the file keeps the last write that was committed
    // before the limit.
    EXPECT_EQ(store->GetInt("levelUnlocked"), 2);
    EXPECT_FALSE(store->HasKey("vehicleUnlocked"));
}

TEST(PreferenceStore, EveryAcknowledgedWriteSurvivesAKilledProcess) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    // The kill moments come from the clock anyway; the seed fixes the write pattern between them
    // (SKYWAY_STORE_SEED picks another).
    const char* seedText = std::getenv("SKYWAY_STORE_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 4217u;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    constexpr int kRounds = 5;
    constexpr int kMaxWrites = 1'000'000;  // more than a child gets through before it is killed

    auto key = [](int round, int i) { return "r" + std::to_string(round) + "k" + std::to_string(i); };
    for (int round = 0; round < kRounds; ++round) {
        const int killAfter = std::uniform_int_distribution<int>(1, 3000)(rng);
        // Acknowledgements already in the pipe at the kill count too.
        const auto [acked, status] = KillChildAfterAcks(killAfter, [&](int ack) {
            auto store = PreferenceStore::Open(file);
            for (int i = 1; i <= kMaxWrites; ++i) {
                if (i % 2) store->SetInt(key(round, i), i);
                else store->SetString(key(round, i), "v" + std::to_string(i));
                if (write(ack, &i, sizeof i) != sizeof i) _exit(2);
            }
            _exit(0);
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was killed mid-run";
        ASSERT_GE(acked, killAfter);

        LogCapture log;
        auto store = PreferenceStore::Open(file);
        EXPECT_EQ(StoreErrors(log), 0u);
        int missing = 0;
        for (int i = 1; i <= acked; ++i) {
            const bool ok = (i % 2) ? store->GetInt(key(round, i), -1) == i
                                    : store->GetString(key(round, i)) == "v" + std::to_string(i);
            if (!ok) ++missing;
        }
        EXPECT_EQ(missing, 0) << "round " << round << ", " << acked << " acknowledged writes";
        // At most the one write in flight when the kill came may have landed beyond them.
        EXPECT_FALSE(store->HasKey(key(round, acked + 2)));
        // Earlier rounds are still whole.
        if (round > 0) {
            EXPECT_EQ(store->GetInt(key(round - 1, 1)), 1);
        }
    }
}

// A purchase: the unlock string and the coins it cost. A process killed anywhere inside the transaction
// leaves both as they were; once it returns, both are in the file.
struct PurchaseKill {
    const char* name;
    bool killInside;
};
void PrintTo(const PurchaseKill& k, std::ostream* os) { *os << k.name; }

class TransactionKill : public ::testing::TestWithParam<PurchaseKill> {};

TEST_P(TransactionKill, KeepsBothWritesOrNeither) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    {
        auto store = PreferenceStore::Open(file);
        store->SetString("vehicleUnlocked", "1000000000");
        store->SetInt("totalCoins", 5000);
    }
    const bool inside = GetParam().killInside;
    KilledWriter(file, [inside](PreferenceStore& store) {
        store.Transaction([&] {
            store.SetString("vehicleUnlocked", "1100000000");
            if (store.GetString("vehicleUnlocked") != "1100000000") _exit(3);  // a read inside sees the write
            if (inside) kill(getpid(), SIGKILL);
            store.SetInt("totalCoins", 0);
        });
    });
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(store->GetString("vehicleUnlocked"), inside ? "1000000000" : "1100000000");
    EXPECT_EQ(store->GetInt("totalCoins"), inside ? 5000 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TransactionKill,
                         ::testing::Values(PurchaseKill{"BetweenTheWrites", true}, PurchaseKill{"AfterTheEnd", false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(PreferenceStore, ATransactionTheFileRefusesIsKeptWholeForThisRun) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    auto store = PreferenceStore::Open(file);
    store->SetInt("totalCoins", 5000);

    // Another connection holds the write lock past the store's patience.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    store->Transaction([&] {
        store->SetString("vehicleUnlocked", "1100000000");
        store->SetInt("totalCoins", 0);
    });
    EXPECT_GE(StoreErrors(log), 1u);
    EXPECT_EQ(store->GetString("vehicleUnlocked"), "1100000000") << "this run sees the purchase";
    EXPECT_EQ(store->GetInt("totalCoins"), 0);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.reset();
    auto reopened = PreferenceStore::Open(file);
    EXPECT_FALSE(reopened->HasKey("vehicleUnlocked")) << "neither write reached the file";
    EXPECT_EQ(reopened->GetInt("totalCoins"), 5000);
}

TEST(PreferenceStore, AnExceptionInsideATransactionTakesItsWritesBack) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    auto store = PreferenceStore::Open(file);
    store->SetInt("totalCoins", 5000);
    EXPECT_THROW(store->Transaction([&] {
        store->SetInt("totalCoins", 0);
        store->Transaction([&] { store->SetString("vehicleUnlocked", "1100000000"); });  // joins the outer one
        throw std::runtime_error("interrupted");
    }),
                 std::runtime_error);
    EXPECT_EQ(store->GetInt("totalCoins"), 5000);
    EXPECT_FALSE(store->HasKey("vehicleUnlocked"));
    // The store goes on as before: the next write commits on its own.
    store->SetInt("totalCoins", 4000);
    store.reset();
    EXPECT_EQ(PreferenceStore::Open(file)->GetInt("totalCoins"), 4000);
}

TEST(Prefs, GoesThroughTheCurrentStore) {
    // Clears whatever store an earlier test in this process may have set.
    PreferenceStore::SetCurrent(nullptr);
    EXPECT_FALSE(PreferenceStore::Current().IsPersistent()) << "in memory until one is set";
    Prefs::SetInt("totalCoins", 5);
    EXPECT_EQ(Prefs::GetInt("totalCoins"), 5);

    TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    PreferenceStore::SetCurrent(PreferenceStore::Open(file));
    EXPECT_FALSE(Prefs::HasKey("totalCoins")) << "the new store replaces the old one";
    Prefs::SetString("vehicleUnlocked", "1000000000");
    Prefs::SetInt("levelUnlocked", 1);
    EXPECT_TRUE(Prefs::HasKey("vehicleUnlocked"));
    EXPECT_EQ(Prefs::GetString("vehicleUnlocked"), "1000000000");
    EXPECT_EQ(Prefs::GetString("levelUnlocked", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("music", 1), 1);
    EXPECT_EQ(&PreferenceStore::Current(), &PreferenceStore::Current());
    // Letting go of the current store closes the file before it is opened again below, and leaves
    // no store on a deleted directory for later tests.
    PreferenceStore::SetCurrent(nullptr);

    auto reopened = PreferenceStore::Open(file);
    EXPECT_EQ(reopened->GetInt("levelUnlocked"), 1);
}

// The journal's layout, for damaging a chosen frame: a 32-byte header, then frames of a 24-byte header
// and a page each.
size_t JournalPageSize(const std::string& wal) {
    // Read as unsigned, since a plain char of 128 or more could turn negative and spoil the
    // shifts.
    const auto* p = reinterpret_cast<const unsigned char*>(wal.data());
    // The size is stored in bytes 8 to 11 with the highest byte first: 00 00 10 00 gives 16 << 8 =
    // 4096.
    return size_t{p[8]} << 24 | size_t{p[9]} << 16 | size_t{p[10]} << 8 | size_t{p[11]};
}
// Frames are counted from 0. With 4096-byte pages frame 1 starts at 32 + 4120 = 4152.
size_t JournalFrameOffset(const std::string& wal, size_t frame) { return 32 + frame * (24 + JournalPageSize(wal)); }

// The commits in the journal set coins to 2000, then the level to 2, then coins to 5555, over a
// stored 1234. `coinsKept` therefore tells how many of them were read: 1234 for none, 2000 for the
// first alone.
struct JournalDamage {
    const char* name;
    std::function<void(std::string&)> damage;
    int coinsKept;     // what SQLite can still read
    const char* kept;  // as the log line says it
};

void PrintTo(const JournalDamage& c, std::ostream* os) { *os << c.name; }

class DamagedJournal : public ::testing::TestWithParam<JournalDamage> {};

// Three commits in the journal of a killed run, on top of a store that holds 1234 coins; then damage.
TEST_P(DamagedJournal, IsSetAsideWithTheStoreAndWhatCanBeReadIsKept) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    const std::string wal = file.string() + "-wal";
    // The temporary store is closed at the end of the statement, which puts the 1234 into the main
    // file and removes the journal.
    PreferenceStore::Open(file)->SetInt("totalCoins", 1234);
    ASSERT_FALSE(fs::exists(wal)) << "a closed store has its commits in the file itself";
    KilledWriter(file, [](PreferenceStore& store) {
        store.SetInt("totalCoins", 2000);
        store.SetInt("levelUnlocked", 2);
        store.SetInt("totalCoins", 5555);
    });
    // The frame offsets used for the damage rely on this: three commits, intact before anything is
    // changed.
    ASSERT_EQ(WalJournal::Read(wal).ReadableCommits(), 3);
    ASSERT_FALSE(WalJournal::Read(wal).Damaged());

    std::string journal = ReadBytes(wal);
    GetParam().damage(journal);
    WriteBytes(wal, journal);
    // Read before Open, which goes on to change the live file; the copy set aside is compared with
    // this.
    const std::string store = ReadBytes(file);

    LogCapture log;
    auto opened = PreferenceStore::Open(file);
    EXPECT_EQ(StoreErrors(log), 1u) << "one line for the damage";
    EXPECT_TRUE(opened->IsPersistent());
    EXPECT_EQ(opened->GetInt("totalCoins"), GetParam().coinsKept);
    // The level was set by the second commit, and in none of the cases does SQLite read that far.
    EXPECT_FALSE(opened->HasKey("levelUnlocked"));

    // The store, its journal and its index as they were found, side by side under one new name.
    const auto copies = CorruptCopies(dir.Path(), "prefs.db");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(ReadBytes(copies[0]) == store);
    EXPECT_TRUE(ReadBytes(copies[0].string() + "-wal") == journal);
    EXPECT_TRUE(fs::exists(copies[0].string() + "-shm")) << "the index goes along (SQLite rebuilds it as it reads)";
    EXPECT_FALSE(HasPartialCopies(dir.Path()));
    EXPECT_TRUE(log.Contains(copies[0].string() + " and " + copies[0].string() + "-wal")) << "the line names them";
    EXPECT_TRUE(log.Contains(GetParam().kept));

    // The damage is gone from the live journal, so a later start (even after a kill) does not find it
    // again, and new progress is kept.
    EXPECT_FALSE(WalJournal::Read(wal).Damaged());
    // Written after the recovery and then read through a new store, to show that the repaired file
    // takes new commits and keeps them.
    opened->SetInt("levelUnlocked", 3);
    opened.reset();
    auto reopened = PreferenceStore::Open(file);
    EXPECT_EQ(StoreErrors(log), 1u);
    EXPECT_EQ(reopened->GetInt("totalCoins"), GetParam().coinsKept);
    EXPECT_EQ(reopened->GetInt("levelUnlocked"), 3);
    // Still one copy: the second start found nothing more to set aside.
    EXPECT_EQ(CorruptCopies(dir.Path(), "prefs.db").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedJournal,
    ::testing::Values(JournalDamage{"BadHeader", [](std::string& wal) { wal[16] = static_cast<char>(wal[16] ^ 0x5a); },
                                    1234, "none of its commits"},
                      JournalDamage{"BadFrame",
                                    [](std::string& wal) {
                                        const size_t byte =
                                            JournalFrameOffset(wal, 1) + 24 + 100;  // in the second commit's page
                                        ASSERT_LT(byte, wal.size());
                                        wal[byte] = static_cast<char>(wal[byte] ^ 0xff);
                                    },
                                    2000, "1 of its 3 commits"},
                      JournalDamage{"RandomBytes",
                                    [](std::string& wal) {
                                        std::mt19937 rng(11);
                                        for (auto& c : wal) c = static_cast<char>(rng());
                                    },
                                    1234, "none of its commits"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// States a crash leaves in an intact journal: SQLite drops their frames rightly, so none is damage.
TEST(PreferenceStore, AJournalRestartedAfterACheckpointIsNotDamage) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    KilledWriter(file, [&file](PreferenceStore& store) {
        for (int i = 0; i < 20; ++i) store.SetInt("key" + std::to_string(i), i);
        // Copies all frames into the main file without shortening the journal. The store's
        // connection is still open, so closing this second one does not delete the journal either.
        RawExec(file, "PRAGMA wal_checkpoint(FULL);");
        // The journal starts over from its beginning: frames of the earlier round stay behind these.
        store.SetInt("totalCoins", 70);
        store.SetInt("levelUnlocked", 5);
    });
    const std::string wal = ReadBytes(file.string() + "-wal");
    // Takes off the 32-byte header and divides by the size of one frame, which counts stale frames
    // along with current ones.
    const size_t frames = (wal.size() - 32) / (24 + JournalPageSize(wal));
    ASSERT_GT(frames, 2u) << "stale frames follow the two new ones";
    // A restarted journal gets new salts. Frames from the earlier round carry the old ones, so
    // they end the reading and are not commits of this round.
    EXPECT_EQ(WalJournal::Read(file.string() + "-wal").ReadableCommits(), 2);

    LogCapture log;
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(StoreErrors(log), 0u);
    EXPECT_TRUE(CorruptCopies(dir.Path(), "prefs.db").empty());
    EXPECT_EQ(store->GetInt("totalCoins"), 70);
    EXPECT_EQ(store->GetInt("levelUnlocked"), 5);
    // This value came before the checkpoint and is now read from the main file, so dropping the
    // stale frames loses nothing.
    EXPECT_EQ(store->GetInt("key19", -1), 19);
}

TEST(PreferenceStore, AnUnfinishedTransactionInTheJournalIsNotDamage) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    PreferenceStore::Open(file)->SetInt("totalCoins", 40);
    // A transaction too big for a tiny cache spills frames into the journal before its commit.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // With room for two pages SQLite must write changed pages out early, and in WAL mode they
        // go to the journal.
        sqlite3_exec(db, "PRAGMA cache_size=2; BEGIN;", nullptr, nullptr, nullptr);
        // 200 values of 3000 characters make about 600,000 bytes, far more than that cache holds.
        for (int i = 0; i < 200; ++i) {
            const std::string sql =
                "INSERT INTO prefs VALUES ('big" + std::to_string(i) + "', '" + std::string(3000, 'x') + "')";
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        // Dies before any COMMIT, so the journal is full of valid frames with no commit among
        // them.
        kill(getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 100'000u) << "the transaction reached the journal";
    // Large as it is, the journal holds nothing that may be shown to a reader.
    EXPECT_EQ(WalJournal::Read(file.string() + "-wal").ReadableCommits(), 0);

    for (int round = 0; round < 2; ++round) {
        LogCapture log;
        // The second round finds a commit written over the start of the unfinished frames.
        KilledWriter(file, [](PreferenceStore& store) { store.SetInt("levelUnlocked", 2); });
        auto store = PreferenceStore::Open(file);
        EXPECT_EQ(StoreErrors(log), 0u) << "round " << round;
        EXPECT_TRUE(CorruptCopies(dir.Path(), "prefs.db").empty());
        EXPECT_EQ(store->GetInt("totalCoins"), 40);
        EXPECT_EQ(store->GetInt("levelUnlocked"), 2);
        // The rows of the unfinished transaction must not appear, even though their pages were in
        // the journal.
        EXPECT_FALSE(store->HasKey("big0"));
    }
}

// Read-only stores: as an unprivileged user, since root writes anyway.
struct ReadOnlyCase {
    const char* name;
    bool folder;      // the folder is read-only, else the file
    bool afterCrash;  // the last commits are in the journal of a killed run
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlyStore : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyStore, ShowsTheProgressWarnsOnceAndLogsEveryWrite) {
    const auto user = testing_support::FindUnprivilegedUser();
    if (!user) GTEST_SKIP() << "running as root and there is no unprivileged user to run as";
    TempDir dir;
    const auto data = dir.Path() / "data";
    const auto file = data / "prefs.db";
    {
        // Closed at the end of this scope, so coins 5555 and level 3 are in the main file before
        // the optional crash adds level 4 to the journal alone.
        auto store = PreferenceStore::Open(file);
        store->SetInt("totalCoins", 5555);
        store->SetInt("levelUnlocked", 3);
    }
    if (GetParam().afterCrash) KilledWriter(file, [](PreferenceStore& store) { store.SetInt("levelUnlocked", 4); });
    const int level = GetParam().afterCrash ? 4 : 3;
    // Done once the setup has made its files, so that a journal left by the killed run is handed
    // over as well.
    testing_support::GiveTo(*user, dir.Path());
    // Either lock stops SQLite in its own way: a read-only file cannot be written, while a
    // read-only folder allows no -wal or -shm to be created next to the store.
    const auto locked = GetParam().folder ? data : file;
    const auto permissions = fs::status(locked).permissions();
    fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Listed after the permissions changed, because they are part of the listing.
    const std::string before = Listing(data);
    const std::string bytes = ReadBytes(file);

    // What the run saw comes back as one line of text and is compared out here. An empty result
    // means that the user could not be switched, which skips the test instead of failing it.
    const auto run = testing_support::RunAs(*user, [&] {
        LogCapture log;
        auto store = PreferenceStore::Open(file);
        std::ostringstream out;
        out << "readOnly=" << store->IsReadOnly() << " coins=" << store->GetInt("totalCoins")
            << " level=" << store->GetInt("levelUnlocked") << " warnings=" << StoreWarnings(log)
            << " errors=" << StoreErrors(log);
        // Both writes fail and are logged, giving errors=2, yet the next read gives 6000 because
        // the value is kept for this run.
        store->SetInt("totalCoins", 6000);
        store->SetString("isShare", "true");
        out << " | coins=" << store->GetInt("totalCoins") << " errors=" << StoreErrors(log);
        return out.str();
    });
    if (!run) GTEST_SKIP() << "cannot become an unprivileged user here";
    EXPECT_EQ(*run,
              "readOnly=1 coins=5555 level=" + std::to_string(level) + " warnings=1 errors=0 | coins=6000 errors=2");
    // Covers the companions too: reading must not leave a -wal or -shm behind, nor drop a journal
    // that still holds commits.
    EXPECT_EQ(Listing(data), before) << "nothing is made or changed next to a read-only store";
    EXPECT_TRUE(ReadBytes(file) == bytes);

    // The permission restored, the next run saves again.
    fs::permissions(locked, permissions);
    const auto restored = testing_support::RunAs(*user, [&] {
        LogCapture log;
        // This temporary store is closed before the next line opens another, so the 7000 is read
        // back from disk.
        PreferenceStore::Open(file)->SetInt("totalCoins", 7000);
        auto store = PreferenceStore::Open(file);
        std::ostringstream out;
        out << "readOnly=" << store->IsReadOnly() << " coins=" << store->GetInt("totalCoins")
            << " level=" << store->GetInt("levelUnlocked") << " errors=" << StoreErrors(log);
        return out.str();
    });
    ASSERT_TRUE(restored);
    // After a crash the level is still 4: the commit in the journal outlived the read-only run and
    // was not lost when saving resumed.
    EXPECT_EQ(*restored, "readOnly=0 coins=7000 level=" + std::to_string(level) + " errors=0");
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyStore,
                         ::testing::Values(ReadOnlyCase{"File", false, false}, ReadOnlyCase{"Folder", true, false},
                                           ReadOnlyCase{"FileAfterACrash", false, true},
                                           ReadOnlyCase{"FolderAfterACrash", true, true}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Another program that read the store while it was read-only leaves the store's companions with its
// permissions; once the store is writable again, so are they.
TEST(PreferenceStore, CompanionsLeftReadOnlyAreMadeWritableWithTheStore) {
    const auto user = testing_support::FindUnprivilegedUser();
    if (!user) GTEST_SKIP() << "running as root and there is no unprivileged user to run as";
    TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    PreferenceStore::Open(file)->SetInt("totalCoins", 10);
    testing_support::GiveTo(*user, dir.Path());
    const auto run = testing_support::RunAs(*user, [&] {
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // Called for its side effect; the type it returns is not needed.
        RawTypeOf(file, "totalCoins");  // SQLite makes the -shm and -wal with the store's 0444
        // Gives write permission back to the store alone, so its companions stay read-only, which
        // is the state under test.
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
        // If the index turned out writable there would be nothing to test; the text returned then
        // fails the comparison at the end, so this does not pass unnoticed.
        if (access((file.string() + "-shm").c_str(), W_OK) == 0) return std::string("no read-only index to start");
        LogCapture log;
        PreferenceStore::Open(file)->SetInt("totalCoins", 20);
        std::ostringstream out;
        // Opened anew, so 20 shows that the write reached the disk and was not just kept in
        // memory.
        out << "coins=" << PreferenceStore::Open(file)->GetInt("totalCoins") << " errors=" << StoreErrors(log);
        return out.str();
    });
    if (!run) GTEST_SKIP() << "cannot become an unprivileged user here";
    EXPECT_EQ(*run, "coins=20 errors=0");
}

// Each commit goes to the disk on the store's worker (a power cut keeps it); WaitDurable, for going
// to the background and quitting, returns once it has. What the files hold then is a whole store.
TEST(PreferenceStoreDurability, EachCommitIsSyncedOffTheCallerAndWaitDurableWaitsForIt) {
    TempDir dir;
    auto store = PreferenceStore::Open(dir.Path() / "prefs.db");
    ASSERT_TRUE(store->IsPersistent());
    const auto syncedAfter = [&](const std::function<void()>& writes) {
        store->WaitDurable();
        const uint64_t before = store->DurableSyncs();
        writes();
        store->WaitDurable();
        return store->DurableSyncs() - before;
    };
    EXPECT_GE(syncedAfter([&] { store->SetInt("coins", 120); }), 1u);
    EXPECT_GE(syncedAfter([&] {
                  store->Transaction([&] {
                      store->SetInt("coins", 20);
                      store->SetString("cars", "1_1_0");
                  });
              }),
              1u);
    EXPECT_EQ(syncedAfter([&] {
                  try {
                      store->Transaction([&] {
                          store->SetInt("coins", 0);
                          throw std::runtime_error("taken back");
                      });
                  } catch (const std::runtime_error&) {}
              }),
              0u)
        << "nothing was committed";
    EXPECT_EQ(syncedAfter([&] { (void)store->GetInt("coins"); }), 0u) << "a read commits nothing";

    // The store and its journal as the disk holds them now, with the store still open.
    const fs::path copy = dir.Path() / "copy";
    fs::create_directories(copy);
    fs::copy_file(dir.Path() / "prefs.db", copy / "prefs.db");
    fs::copy_file(dir.Path() / "prefs.db-wal", copy / "prefs.db-wal");
    auto copied = PreferenceStore::Open(copy / "prefs.db");
    EXPECT_EQ(copied->GetInt("coins"), 20);
    EXPECT_EQ(copied->GetString("cars"), "1_1_0");
}

TEST(PreferenceStoreDurability, AStoreWithoutAFileHasNothingToSync) {
    auto memory = PreferenceStore::OpenInMemory();
    memory->SetInt("coins", 5);
    memory->WaitDurable();
    EXPECT_EQ(memory->DurableSyncs(), 0u);
}

// A journal cut short loses its commits without a word from SQLite, and a cut inside a frame looks
// like what a killed write leaves; the store's own record of the writes that were on the disk says
// so. A journal whose header is damaged was said already (one line, not two).
TEST(PreferenceStoreDurability, AJournalThatLostWritesOnTheDiskIsSaidOnce) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* says;  // the one error line; null: none
    } cases[] = {
        {"intact", [](std::string&) {}, nullptr},
        {"emptied", [](std::string& wal) { wal.clear(); }, "lost 4 writes that were on the disk: it holds 0 of the 4"},
        {"cut inside its first frame", [](std::string& wal) { wal.resize(32 + 24 + 100); },
         "lost 4 writes that were on the disk: it holds 0 of the 4"},
        {"zeroed", [](std::string& wal) { wal.assign(wal.size(), '\0'); }, "is damaged (not a journal header)"},
        {"header garbled", [](std::string& wal) { wal.replace(0, 32, std::string(32, 'x')); },
         "is damaged (not a journal header)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto store = PreferenceStore::Open(dir.Path() / "prefs.db");
        store->SetInt("totalCoins", 300);
        store->SetInt("levelUnlocked", 2);
        store->Transaction([&] {
            store->SetInt("totalCoins", 100);
            store->SetString("vehicleUnlocked", "1100000000");
        });
        store->WaitDurable();
        // The disk as a power cut would leave it, the store still open; then the damage.
        const fs::path copy = dir.Path() / "copy";
        fs::create_directories(copy);
        for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-commits"})
            fs::copy_file(dir.Path() / name, copy / name);
        std::string wal = ReadBytes(copy / "prefs.db-wal");
        c.damage(wal);
        WriteBytes(copy / "prefs.db-wal", wal);
        {
            LogCapture log;
            auto opened = PreferenceStore::Open(copy / "prefs.db");
            EXPECT_EQ(StoreErrors(log), c.says ? 1u : 0u);
            if (c.says) {
                EXPECT_TRUE(log.Contains(c.says));
            }
            EXPECT_EQ(opened->GetInt("totalCoins"), c.says ? 0 : 100);
        }
        LogCapture again;
        PreferenceStore::Open(copy / "prefs.db");
        EXPECT_EQ(StoreErrors(again), 0u) << "said once";
    }
}
