/*
 * Checks that a save database can be read from outside the game without altering its folder.
 * Helpers make saves that are sound, left with an unfolded log, built by hand or damaged;
 * ReadSqliteSave then has to report the right outcome, values and problem text. Snapshots of the
 * folder before and after catch changed bytes as well as files added or removed. Child processes
 * play a killed game and a reader without write access, since neither can be acted out in the test
 * process itself.
 */
#include "platform/store/SqliteSaveReading.h"

#include "platform/store/SqliteStore.h"
#include "tests/platform/store/TempDir.h"

#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

using Outcome = SqliteSaveReading::Outcome;

const Store::Values SAVED = {
    {"index-level", 4}, {"BuyZone1", 1}, {"selectedKey:color000x", std::string("Mint")}};

// Passes each value to the setter for its kind; whatever is not an int32_t is taken to be a
// string.
void Write(Store& store, const Store::Values& values) {
    for (const auto& [key, value] : values) {
        if (const auto* n = std::get_if<int32_t>(&value))
            store.SetInt(key, *n);
        else
            store.SetString(key, std::get<std::string>(value));
    }
}

// The store is closed on return, so the save ends up as after a normal exit. A failed ASSERT in
// these helpers leaves only the helper, and the calling test carries on.
void WriteSave(const fs::path& file) {
    SqliteStoreOpening opened = OpenSqliteStore(file);
    ASSERT_TRUE(opened.store) << opened.error;
    Write(*opened.store, SAVED);
    ASSERT_TRUE(opened.store->Flush());
}

// A game that saved a frame and was killed: the frame is only in the log beside the file.
void WriteSaveAndDie(const fs::path& file) {
    // The base save is closed before the fork, so the child opens its own connection; an SQLite
    // connection must not be carried across a fork.
    WriteSave(file);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        SqliteStoreOpening opened = OpenSqliteStore(file);
        if (!opened.store) ::_exit(1);
        opened.store->SetInt("index-level", 5);
        ::_exit(opened.store->Flush() ? 0 : 1); // no destructor folds the log in
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Proves that the log really holds something, without which the case would test an ordinary
    // save.
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

// Goes to SQLite directly and past the store, so a change made here leaves the stored checksum as
// it was.
void Exec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    // Keyed by name, so two snapshots compare equal whatever order the folder is listed in.
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(dir))
        out[entry.path().filename().string()] = ReadBytes(entry.path());
    return out;
}

TEST(SqliteSaveReading, ReadsWhatTheGameWouldLoadWithoutChangingAnything) {
    Store::Values afterTheKill = SAVED;
    afterTheKill["index-level"] = 5;
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        Outcome outcome;
        Store::Values values;
        const char* problem;
    } cases[] = {
        {"a save closed cleanly", WriteSave, Outcome::Read, SAVED, ""},
        {"a save with a frame in its log", WriteSaveAndDie, Outcome::Read, afterTheKill, ""},
        {"a save made before the checksum",
         [](const fs::path& file) {
             // Builds the table by hand with no checksum, which must be accepted as an older save
             // and not reported as damaged.
             Exec(file, "PRAGMA journal_mode=WAL;"
                        "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                        "INSERT INTO entries VALUES('index-level', 4), ('BuyZone1', 1),"
                        "('selectedKey:color000x', 'Mint');"
                        "PRAGMA application_id = " +
                            std::to_string(SqliteStore::APPLICATION_ID) + "; PRAGMA user_version = 1;");
         },
         Outcome::Read, SAVED, ""},
        {"no save", [](const fs::path&) {}, Outcome::Missing, {}, ""},
        {"a key with a flipped bit",
         [](const fs::path& file) {
             WriteSave(file);
             std::string bytes = ReadBytes(file);
             // Flipping one bit turns 'u' (0x75) into 'q' (0x71). The key keeps its length, so the
             // database still opens and only the checksum gives the change away.
             bytes[bytes.find("BuyZone1") + 1] ^= 4; // BqyZone1
             WriteBytes(file, bytes);
         },
         Outcome::Damaged,
         {},
         "damaged (its entries do not match their checksum)"},
        {"a save cut short",
         [](const fs::path& file) {
             WriteSave(file);
             fs::resize_file(file, fs::file_size(file) / 2);
         },
         Outcome::Damaged,
         {},
         "damaged"},
        {"a value changed behind the game's back",
         [](const fs::path& file) {
             WriteSave(file);
             Exec(file, "UPDATE entries SET value = 9 WHERE key = 'index-level'");
         },
         Outcome::Damaged,
         {},
         "do not match their checksum"},
        {"an empty file",
         [](const fs::path& file) { WriteBytes(file, ""); },
         Outcome::Damaged,
         {},
         "holds no save"},
        {"not a database",
         [](const fs::path& file) { WriteBytes(file, "hello"); },
         Outcome::Damaged,
         {},
         "damaged"},
        {"a log without its file",
         [](const fs::path& file) {
             WriteSaveAndDie(file);
             fs::remove(file);
         },
         Outcome::Damaged,
         {},
         "missing but its log is there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "save.db";
        c.make(file);
        // Taken after the save is made, so that any difference later on is the reader's doing,
        // including a log or index file left behind.
        const auto before = Snapshot(dir.Path());
        const SqliteSaveReading reading = ReadSqliteSave(file);
        EXPECT_EQ(reading.outcome, c.outcome) << reading.problem;
        EXPECT_EQ(reading.values, c.values);
        EXPECT_TRUE(reading.warnings.empty());
        // An empty expected text is found in any string, so the cases without a problem pass here.
        EXPECT_NE(reading.problem.find(c.problem), std::string::npos) << reading.problem;
        if (c.outcome != Outcome::Read && c.outcome != Outcome::Missing) {
            EXPECT_NE(reading.problem.find(file.string()), std::string::npos) << reading.problem;
        }
        EXPECT_EQ(Snapshot(dir.Path()), before) << "reading changed the folder";
    }
}

// Runs `check` in a child process that cannot write `dir`: as an unprivileged user when the test
// runs as root, whom permissions do not bind. True when the check passed.
bool PassesWithoutWriteAccess(const fs::path& dir, const std::function<bool()>& check) {
    // Giving up root cannot be undone within a process, so a child does it and the test keeps its
    // rights.
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // The groups go first and the user last, because after setuid the process may no longer
        // change its groups.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        // Guards against a check that passes only because the folder was writable after all. The
        // exit codes 1, 2 and 3 all make the function return false.
        if (::access(dir.c_str(), W_OK) == 0) ::_exit(3); // the folder would not be read-only
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SqliteSaveReading, ReadsASaveInAFolderItMayNotWrite) {
    Store::Values afterTheKill = SAVED;
    afterTheKill["index-level"] = 5;
    const struct {
        const char* name;
        void (*make)(const fs::path&);
        Store::Values values;
    } cases[] = {{"closed cleanly", WriteSave, SAVED}, {"a frame in its log", WriteSaveAndDie, afterTheKill}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        // Others need the execute bit on the outer folder, or the unprivileged child could not
        // reach the save inside it.
        fs::permissions(root.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        const fs::path dir = root / "save";
        fs::create_directory(dir);
        const fs::path file = dir / "save.db";
        c.make(file);
        fs::remove(file.string() + "-shm"); // a reader that cannot write could not make a new one either
        for (const auto& entry : fs::directory_iterator(dir))
            fs::permissions(entry.path(),
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // Comes after the index file is removed, since deleting a file needs write access to its
        // folder.
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        const auto before = Snapshot(dir);
        EXPECT_TRUE(PassesWithoutWriteAccess(dir, [&] {
            // Runs in the child, where a failed EXPECT would not reach the parent's result; hence
            // the returned bool and the message on stderr.
            const SqliteSaveReading reading = ReadSqliteSave(file);
            if (reading.outcome == Outcome::Read && reading.values == c.values) return true;
            std::fprintf(stderr, "outcome %d: %s\n", static_cast<int>(reading.outcome),
                         reading.problem.c_str());
            return false;
        }));
        EXPECT_EQ(Snapshot(dir), before);
        // Gives write access back, without which the folder's files could not be deleted.
        fs::permissions(dir, fs::perms::owner_all);
    }
}

TEST(SqliteSaveReading, ASaveInUseIsNotRead) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    SqliteStoreOpening game = OpenSqliteStore(file);
    ASSERT_TRUE(game.store) << game.error;
    const SqliteSaveReading reading = ReadSqliteSave(file);
    EXPECT_EQ(reading.outcome, Outcome::InUse);
    EXPECT_NE(reading.problem.find("'" + file.string() + "' is in use"), std::string::npos)
        << reading.problem;
    // Closes the game's store, which lets the same file be read now.
    game.store.reset();

    // A reading holds the save only while it reads.
    EXPECT_EQ(ReadSqliteSave(file).outcome, Outcome::Read);
    // Opening succeeds straight after the reading, so the reader left no lock behind.
    EXPECT_TRUE(OpenSqliteStore(file).store);
}

} // namespace
