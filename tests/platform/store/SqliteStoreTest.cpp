/*
 * Drives SqliteStore against real files in temporary directories: values are set and flushed, the
 * store is closed, and a second opening must give the same entries back. RawDb works on the same
 * files through plain SQLite, to hold a lock, change rows unseen by the store, or build files the
 * store did not write. Where a file is damaged, the opening must still give a working empty store
 * plus one warning, and AsideFiles finds the moved original so its bytes can be compared. A save
 * can be open in one store at a time, so a store is closed, by scope or by reset, before its path
 * is opened again, except where the refusal itself is tested.
 */
#include "platform/store/SqliteStore.h"

#include "tests/platform/store/TempDir.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Opens a save that must raise neither an error nor a warning. The checks are EXPECTs, so a failed
// opening is reported but the store, possibly null, is still returned. The front() warning is read
// only when the check fails, which is when there is one.
std::unique_ptr<SqliteStore> OpenClean(const fs::path& file) {
    SqliteStoreOpening opened = OpenSqliteStore(file);
    EXPECT_EQ(opened.error, "");
    EXPECT_TRUE(opened.warnings.empty()) << opened.warnings.front();
    // The store is a member of a local, which a return does not move by itself; without std::move
    // the unique_ptr would not compile.
    return std::move(opened.store);
}

// Runs SQL on a database of our own making, outside the store (foreign files, held locks).
class RawDb {
public:
    // sqlite3_open creates a missing file, which the damage cases rely on to build databases from
    // nothing.
    explicit RawDb(const fs::path& file) { sqlite3_open(file.c_str(), &_db); }
    // The last connection to close folds a write-ahead log into the main file and removes the log,
    // unless KeepLogOnClose was called. Changes made through a temporary RawDb are thus in the
    // main file by the end of the statement.
    ~RawDb() { sqlite3_close(_db); }
    void Exec(const std::string& sql) {
        char* error = nullptr;
        // Runs every statement in the text, separated by semicolons, up to the first that fails. A
        // failed ASSERT leaves only Exec, not the test that called it.
        ASSERT_EQ(sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
    }
    // Leaves what is in the log there when closing, as a crashed writer would.
    void KeepLogOnClose() { sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

private:
    sqlite3* _db = nullptr;
};

// The files moved aside; with `companions` false, the moved save files only.
std::vector<fs::path> AsideFiles(const fs::path& dir, bool companions = true) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // A moved log is named like its save with "-wal" at the end, so it would also match the
        // prefix below and be counted as a second save.
        if (!companions && (name.ends_with("-wal") || name.ends_with("-shm"))) continue;
        if (name.rfind("save.db.damaged-", 0) == 0) out.push_back(entry.path());
    }
    // Directory order is unspecified; sorting gives the same result on every run.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SqliteStore, KeepsIntegersAndTextsAcrossReopen) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    // Edge values for both kinds: the integer limits, empty key and text, and a text longer than a
    // database page. The text with a nul is given its length, 3, because reading it as a C string
    // would stop after "a". In the accented text \x65 is the letter e: written plainly, it would
    // be taken as one more hex digit of \xA9.
    const Store::Values values = {
        {"index-level", 3},
        {"lowest", INT32_MIN},
        {"highest", INT32_MAX},
        {"zero", 0},
        {"name", std::string("Chef")},
        {"empty", std::string()},
        {"accents", std::string("cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65")},
        {"embedded nul", std::string("a\0b", 3)},
        {"long", std::string(20000, 'x')},
        {"", std::string("the empty key")},
        {"selectedKey:{0}000x", std::string("skin 'quoted' \"twice\"")},
    };
    {
        // The block ends the first store before the file is opened again; otherwise the second
        // opening would be refused as in use.
        auto store = OpenClean(file);
        ASSERT_TRUE(store);
        for (const auto& [key, value] : values) {
            if (const auto* n = std::get_if<int32_t>(&value))
                store->SetInt(key, *n);
            else
                store->SetString(key, std::get<std::string>(value));
        }
        ASSERT_TRUE(store->Flush()) << store->LastError();
    }
    auto reopened = OpenClean(file);
    ASSERT_TRUE(reopened);
    // Comparing the whole map also shows that nothing extra comes back, such as the row in which
    // the store keeps its checksum.
    EXPECT_EQ(reopened->Entries(), values);
}

TEST(SqliteStore, OverwritesAndDeletesAreDurable) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    {
        auto store = OpenClean(file);
        store->SetInt("wallet", 100);
        store->SetInt("BuyZone1", 1);
        store->SetString("skin", "red");
        // Puts all three entries in the file first, so the next flush has to replace and delete
        // stored rows, not just drop pending writes.
        ASSERT_TRUE(store->Flush());
        store->SetString("wallet", "oops"); // a key may change kind
        store->DeleteKey("BuyZone1");
        store->SetInt("brief", 5); // set and deleted in one frame: never stored
        store->DeleteKey("brief");
        ASSERT_TRUE(store->Flush());
    }
    {
        auto store = OpenClean(file);
        EXPECT_EQ(store->GetString("wallet"), "oops");
        EXPECT_EQ(store->GetInt("wallet", -1), -1); // reading the other kind gives the default
        EXPECT_EQ(store->GetString("skin"), "red");
        EXPECT_EQ(store->GetInt("skin", 7), 7);
        EXPECT_FALSE(store->HasKey("BuyZone1"));
        EXPECT_FALSE(store->HasKey("brief"));

        // Order matters: the write after DeleteAll must survive it, while "wallet" and "skin",
        // both still stored, must go.
        store->DeleteAll();
        store->SetInt("index-level", 2);
        ASSERT_TRUE(store->Flush());
    }
    auto store = OpenClean(file);
    const Store::Values expected = {{"index-level", 2}};
    EXPECT_EQ(store->Entries(), expected);
}

TEST(SqliteStore, CreatesItsDirectoryAndKeepsUnflushedWritesOnClose) {
    TempDir dir;
    // Neither "nested" nor "deeper" exists yet, so opening has to create both levels.
    const fs::path file = dir / "nested" / "deeper" / "save.db";
    {
        auto store = OpenClean(file);
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->Entries().empty());
        store->SetInt("MoneyOnLevel", 42); // no flush: closing the store saves it
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(OpenClean(file)->GetInt("MoneyOnLevel"), 42);
}

TEST(SqliteStore, FailedFlushKeepsTheWritesAndRetries) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    auto store = OpenClean(file);
    store->SetInt("wallet", 10);
    {
        RawDb other(file);
        other.Exec("BEGIN IMMEDIATE"); // another writer holds the lock
        // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first change, so
        // this flush cannot get it and SQLite reports the database as locked.
        EXPECT_FALSE(store->Flush());
        EXPECT_NE(store->LastError().find("locked"), std::string::npos) << store->LastError();
        EXPECT_TRUE(store->HasPendingWrites());
        other.Exec("ROLLBACK");
    }
    // Added after the failure, so the next flush must save both the kept write and the new one.
    store->SetInt("index-level", 1);
    ASSERT_TRUE(store->Flush()) << store->LastError();
    // A successful flush clears the message left by the failed one.
    EXPECT_EQ(store->LastError(), "");
    store.reset();
    auto reopened = OpenClean(file);
    EXPECT_EQ(reopened->GetInt("wallet"), 10);
    EXPECT_EQ(reopened->GetInt("index-level"), 1);
}

// A save as the store wrote it before entries had a checksum (schema version 1).
void WriteSaveWithoutChecksum(const fs::path& file) {
    RawDb db(file);
    db.Exec(
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO entries VALUES('index-level', 6), ('BuyZone1', 1), ('selectedKey:color000x', 'Mint');"
        "PRAGMA application_id = " +
        std::to_string(SqliteStore::APPLICATION_ID) + "; PRAGMA user_version = 1;");
}

// Gives the first column of the first row, or -1 when the SQL cannot be prepared or yields no row,
// so a failed read cannot pass for schema version 1.
int64_t QueryInt(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // Opened read-only, so asking for the version can neither create the file nor change what is
    // being checked.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    int64_t out = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        out = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

TEST(SqliteStore, ASaveWithoutAChecksumLoadsAndGainsOneWithItsNextWrite) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    WriteSaveWithoutChecksum(file);
    const Store::Values saved = {
        {"index-level", 6}, {"BuyZone1", 1}, {"selectedKey:color000x", std::string("Mint")}};
    {
        auto store = OpenClean(file);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->Entries(), saved);
    }
    // Opening alone writes nothing: the save is still as it was made.
    EXPECT_EQ(QueryInt(file, "PRAGMA user_version"), 1);
    {
        auto store = OpenClean(file);
        store->SetInt("index-level", 7);
        ASSERT_TRUE(store->Flush()) << store->LastError();
    }
    EXPECT_EQ(QueryInt(file, "PRAGMA user_version"), SqliteStore::SCHEMA_VERSION);
    // Only "index-level" was written, yet the two untouched entries must also come through the
    // change of schema version.
    Store::Values written = saved;
    written["index-level"] = 7;
    EXPECT_EQ(OpenClean(file)->Entries(), written);

    // From now on the checksum guards it: a value changed behind the store's back is damage.
    RawDb(file).Exec("UPDATE entries SET value = 1 WHERE key = 'index-level'");
    SqliteStoreOpening opened = OpenSqliteStore(file);
    ASSERT_EQ(opened.warnings.size(), 1u);
    EXPECT_NE(opened.warnings[0].find("do not match their checksum"), std::string::npos)
        << opened.warnings[0];
    EXPECT_TRUE(opened.store->Entries().empty());
}

TEST(SqliteStore, EntriesChangedBehindTheStoresBackAreDamage) {
    // The checksum sits in the entries table itself, in the row whose key is a blob; the entries'
    // own keys are text. That is how typeof(key) = 'blob' picks it out. Each reason is a piece of
    // text the warning must contain, which tells a wrong checksum from a missing or non-numeric
    // one.
    const struct {
        const char* name;
        const char* sql;
        const char* reason;
    } cases[] = {
        {"a value changed", "UPDATE entries SET value = 0 WHERE key = 'wallet'", "checksum"},
        {"a key renamed", "UPDATE entries SET key = 'BqyZone1' WHERE key = 'BuyZone1'", "checksum"},
        {"an entry gone", "DELETE FROM entries WHERE key = 'skin'", "checksum"},
        {"an entry added", "INSERT INTO entries VALUES('BuyZone2', 1)", "checksum"},
        {"the checksum changed", "UPDATE entries SET value = value + 1 WHERE typeof(key) = 'blob'",
         "checksum"},
        {"the checksum not a number", "UPDATE entries SET value = 'x' WHERE typeof(key) = 'blob'",
         "checksum is not a number"},
        {"the checksum gone", "DELETE FROM entries WHERE typeof(key) = 'blob'", "checksum is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "save.db";
        {
            auto store = OpenClean(file);
            store->SetInt("wallet", 350);
            store->SetInt("BuyZone1", 1);
            store->SetString("skin", "Mintcolor");
            ASSERT_TRUE(store->Flush());
        }
        // The temporary RawDb is closed at the end of this line, so its change is complete and its
        // locks are gone before the store opens the file.
        RawDb(file).Exec(c.sql);
        SqliteStoreOpening opened = OpenSqliteStore(file);
        ASSERT_TRUE(opened.store) << opened.error;
        ASSERT_EQ(opened.warnings.size(), 1u);
        EXPECT_NE(opened.warnings[0].find("damaged"), std::string::npos) << opened.warnings[0];
        EXPECT_NE(opened.warnings[0].find(c.reason), std::string::npos) << opened.warnings[0];
        EXPECT_TRUE(opened.store->Entries().empty());
        EXPECT_EQ(AsideFiles(dir.Path(), false).size(), 1u);
    }
}

TEST(SqliteStore, ALogLeftWithoutItsSaveFileIsMovedAsideNotReplayedIntoANewSave) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    {
        auto store = OpenClean(file);
        store->SetInt("wallet", 350);
        ASSERT_TRUE(store->Flush());
    }
    {
        RawDb db(file); // a writer that died with frames in its log
        db.Exec("UPDATE entries SET value = 1 WHERE key = 'wallet'");
        db.KeepLogOnClose();
    }
    ASSERT_TRUE(fs::exists(dir / "save.db-wal"));
    // Read before the opening, which is expected to move the log away.
    const std::string log = ReadBytes(dir / "save.db-wal");
    // With the main file gone, only the log of the old save is left at this path.
    fs::remove(file);

    SqliteStoreOpening opened = OpenSqliteStore(file);
    ASSERT_TRUE(opened.store) << opened.error;
    ASSERT_EQ(opened.warnings.size(), 1u);
    EXPECT_NE(opened.warnings[0].find("its log is there"), std::string::npos) << opened.warnings[0];
    EXPECT_TRUE(opened.store->Entries().empty());
    std::vector<fs::path> aside = AsideFiles(dir.Path());
    // Keeps only the moved log. No save file existed to be moved, so the log is what must be
    // found, byte for byte.
    std::erase_if(aside, [](const fs::path& p) { return !p.string().ends_with("-wal"); });
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), log);
}

TEST(SqliteStore, ASaveIsUsedByOneProcessAtATime) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    auto first = OpenClean(file);
    first->SetInt("wallet", 10);
    ASSERT_TRUE(first->Flush());

    // A second opening in this process holds a lock of its own, just as another process would.
    SqliteStoreOpening second = OpenSqliteStore(file);
    // Being in use is reported as an error with its own flag and no store, unlike damage, which
    // gives a warning and a fresh store.
    EXPECT_FALSE(second.store);
    EXPECT_TRUE(second.inUse);
    EXPECT_NE(second.error.find("'" + file.string() + "' is in use"), std::string::npos) << second.error;

    // And another process is told the same, while the first goes on saving.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child answers through its exit status: 0 when it was refused as in use, 1 for anything
    // else. It leaves by _exit so that it neither runs on into the remaining tests nor runs the
    // exit handlers it inherited.
    if (pid == 0) {
        SqliteStoreOpening other = OpenSqliteStore(file);
        ::_exit(!other.store && other.inUse ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process opened the save";
    // Written after both refusals, so they must not have cost the first store its hold on the
    // file.
    first->SetInt("wallet", 11);
    ASSERT_TRUE(first->Flush());

    first.reset(); // closing the store frees the save
    EXPECT_EQ(OpenClean(file)->GetInt("wallet"), 11);
}

// A save file of ours big enough to span many pages, folded into the main file (no log).
void WriteLargeSave(const fs::path& file) {
    // 400 texts of 300 bytes make 120,000 bytes, about 30 pages of 4096, so cutting the file in
    // half takes away whole pages of entries.
    auto store = OpenClean(file);
    for (int i = 0; i < 400; ++i)
        store->SetString("key " + std::to_string(i), std::string(300, static_cast<char>('a' + i % 26)));
    ASSERT_TRUE(store->Flush());
}

// A way to make a bad file: `make` gets a path where nothing exists yet and must leave a file
// there, with or without a log beside it.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

const DamageCase DAMAGE_CASES[] = {
    {"garbage",
     [](const fs::path& file) {
         // A fixed seed gives the same garbage on every run, so a failure can be repeated.
         std::mt19937 random(5);
         std::string bytes(8192, '\0');
         for (char& c : bytes)
             c = static_cast<char>(random());
         WriteBytes(file, bytes);
     }},
    {"shorter than a header", [](const fs::path& file) { WriteBytes(file, "not a database\n"); }},
    {"foreign schema",
     [](const fs::path& file) {
         // A sound SQLite database, but without the application id, version or table of a save.
         RawDb db(file);
         db.Exec("CREATE TABLE players(name TEXT, score INTEGER); INSERT INTO players VALUES('ann', 3)");
     }},
    {"foreign schema with a live log",
     [](const fs::path& file) {
         RawDb db(file);
         db.Exec(
             "PRAGMA journal_mode=WAL; CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('keep me')");
         // Keeps the log beside the file when RawDb closes, so the opening has two files to move,
         // not one.
         db.KeepLogOnClose();
     }},
    {"newer schema version",
     [](const fs::path& file) {
         // The table and application id are those of a save; the version is one above the newest
         // this store knows, so a later format is set aside rather than read.
         RawDb db(file);
         db.Exec("CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                 "PRAGMA application_id = " +
                 std::to_string(SqliteStore::APPLICATION_ID) +
                 "; PRAGMA user_version = " + std::to_string(SqliteStore::SCHEMA_VERSION + 1) + ";");
     }},
    {"our header without the table",
     [](const fs::path& file) {
         // Here the application id and version are right and only the entries table is absent, so
         // the header alone must not be enough.
         RawDb db(file);
         db.Exec("CREATE TABLE other(x); PRAGMA application_id = " +
                 std::to_string(SqliteStore::APPLICATION_ID) + "; PRAGMA user_version = 1;");
     }},
    {"truncated to half",
     [](const fs::path& file) {
         WriteLargeSave(file);
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"truncated inside the header",
     [](const fs::path& file) {
         WriteLargeSave(file);
         // SQLite's header takes 100 bytes, so 60 leave it incomplete.
         fs::resize_file(file, 60);
     }},
};

TEST(SqliteStore, DamagedFileIsMovedAsideUntouchedAndTheGameStartsAfresh) {
    for (const DamageCase& c : DAMAGE_CASES) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "save.db";
        c.make(file);
        // Taken before the opening, as proof later that the file was moved without a byte changed.
        const std::string before = ReadBytes(file);
        const bool hadLog = fs::exists(dir / "save.db-wal");
        const std::string logBefore = hadLog ? ReadBytes(dir / "save.db-wal") : "";

        SqliteStoreOpening opened = OpenSqliteStore(file);
        ASSERT_EQ(opened.error, "");
        ASSERT_TRUE(opened.store);
        EXPECT_TRUE(opened.store->Entries().empty());
        ASSERT_EQ(opened.warnings.size(), 1u);
        EXPECT_NE(opened.warnings[0].find(file.string()), std::string::npos) << opened.warnings[0];
        EXPECT_NE(opened.warnings[0].find("damaged"), std::string::npos) << opened.warnings[0];

        // The log and index SQLite keeps beside a file travel with it (empty when there were none).
        std::vector<fs::path> aside = AsideFiles(dir.Path(), false);
        ASSERT_EQ(aside.size(), 1u);
        // SQLite finds a log by adding "-wal" to the database's name, so the moved log must follow
        // the moved file's new name to stay usable with it.
        const fs::path asideLog = aside[0].string() + "-wal";
        EXPECT_NE(opened.warnings[0].find(aside[0].string()), std::string::npos) << opened.warnings[0];
        EXPECT_EQ(ReadBytes(aside[0]), before);
        if (hadLog) {
            EXPECT_EQ(ReadBytes(asideLog), logBefore);
        }

        // The fresh file is a working save file of its own.
        opened.store->SetInt("index-level", 4);
        ASSERT_TRUE(opened.store->Flush());
        // Frees the save for the reopening below. The moved files are then compared again, since
        // writing and closing the fresh save must not touch them.
        opened.store.reset();
        EXPECT_EQ(OpenClean(file)->GetInt("index-level"), 4);
        EXPECT_EQ(ReadBytes(aside[0]), before);
        if (hadLog) {
            EXPECT_EQ(ReadBytes(asideLog), logBefore);
        }
    }
}

TEST(SqliteStore, SecondDamageIsMovedAsideUnderAnotherName) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    WriteBytes(file, "first");
    // The opening is a temporary, so its fresh store is closed by the end of the line and the next
    // write can damage the file again.
    ASSERT_EQ(OpenSqliteStore(file).warnings.size(), 1u);
    WriteBytes(file, "second"); // within the same second: the names must still differ
    ASSERT_EQ(OpenSqliteStore(file).warnings.size(), 1u);
    std::vector<fs::path> aside = AsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 2u);
    // Which file sorts first depends on the names given, so contents are compared as a set. Had
    // the second move overwritten the first, "first" would be gone.
    std::set<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"first", "second"}));
}

TEST(SqliteStore, UnusablePlaceIsAnErrorNamingThePath) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> make;  // gives the save file path
        std::function<fs::path(const fs::path&)> named; // the path the error must name
        bool needsNonRoot;
    };
    // The error names what stands in the way, which may be a directory rather than the save. In
    // the first case "plain" is a file, so "plain/saves" cannot be created and is the path
    // expected.
    const Case cases[] = {
        {"directory under a regular file",
         [](const fs::path& d) {
             WriteBytes(d / "plain", "x");
             return d / "plain" / "saves" / "save.db";
         },
         [](const fs::path& d) { return d / "plain" / "saves"; }, false},
        {"save file is a directory",
         [](const fs::path& d) {
             fs::create_directory(d / "save.db");
             return d / "save.db";
         },
         [](const fs::path& d) { return d / "save.db"; }, false},
        {"read-only directory",
         [](const fs::path& d) {
             fs::create_directory(d / "locked");
             fs::permissions(d / "locked", fs::perms::owner_read | fs::perms::owner_exec);
             return d / "locked" / "save.db";
         },
         [](const fs::path& d) { return d / "locked"; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Skipped before the directory is made, because root could write into it and the opening
        // would succeed.
        if (c.needsNonRoot && ::geteuid() == 0) continue; // permissions do not bind root
        TempDir dir;
        // Sets up the obstacle as well as giving the path, so it has to run before the opening.
        const fs::path file = c.make(dir.Path());
        SqliteStoreOpening opened = OpenSqliteStore(file);
        EXPECT_FALSE(opened.store);
        // The quotes make the match exact: '.../locked' is not found in an error that names only
        // '.../locked/save.db'.
        EXPECT_NE(opened.error.find("'" + c.named(dir.Path()).string() + "'"), std::string::npos)
            << opened.error;
    }
}

} // namespace
