#pragma once
#include "platform/store/SqliteStoreLock.h"
#include "platform/store/Store.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStore;

// What opening the save file gave. The store is opened before any world (and its log) exists, so
// every message comes back here for the caller to log.
struct SqliteStoreOpening {
    std::unique_ptr<SqliteStore> store; // empty when the file cannot be used
    std::vector<std::string> warnings;  // the store is usable; something was set right on the way
    std::string error;                  // why there is no store (names the path)
    bool inUse = false;                 // no store because another process has the save open
    std::filesystem::path movedAside;   // where a damaged save was moved to, when it was
};

// Opens the save file at `file`, creating it and its directory when missing, and loads every key.
//
// One process at a time: the store holds a lock on the save's folder while it is open, and a
// second opening of a save in use gets no store (`inUse`, with the error) at once.
//
// A file that is not a save file of ours, or is damaged, is moved aside (with its -wal and -shm
// files) to "<file>.damaged-<UTC time>" with a warning, and the store starts empty: a save file is
// never silently overwritten. Damage covers what SQLite notices (a broken page, a file cut at a page
// boundary) and what only the entries' checksum shows (a flipped bit in a key or a value, the end of
// a page cut off); an empty file or a log without its file is damage too, because a new save is
// made whole before it takes the save file's name. A directory or file that cannot be created or
// written gives an error.
SqliteStoreOpening OpenSqliteStore(const std::filesystem::path& file);

// The durable desktop store: one SQLite database in WAL mode, one transaction per flush. The
// transaction also rewrites the checksum of all the entries (see StoreChecksum), so the file on disk
// always holds entries and a checksum that agree.
//
// Durability: commits use synchronous=NORMAL. In WAL mode a commit is complete once its frames are
// written to the log, so a crash or kill of the process never loses a committed frame and never
// leaves a half-written one (the log is checksummed; a torn tail is ignored on recovery). Only a
// power cut or OS crash may roll back the last commits since the log was last synced, and even then
// the file stays consistent. Syncing every frame (FULL) would put a disk flush on the frame path.
class SqliteStore final : public Store {
public:
    // Marks the database as a save file of this game (PRAGMA application_id).
    static constexpr int32_t APPLICATION_ID = 0x42616B65;
    // 1: the entries only (saves made before the checksum, still read); 2: entries and checksum.
    static constexpr int32_t SCHEMA_VERSION = 2;

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Owning handles of the SQLite objects.
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DbCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    const std::filesystem::path& File() const { return _file; }
    // Why the last flush failed (its writes stay pending and are retried); empty after a success.
    std::string_view LastError() const override { return _lastError; }

protected:
    bool Persist(const Changes& changes) override;

private:
    friend SqliteStoreOpening OpenSqliteStore(const std::filesystem::path& file);
    SqliteStore(std::filesystem::path file, SqliteStoreLock lock, Database db, Values values,
                bool checksummed);
    // Prepares the flush statements; false (with LastError set) when the schema does not allow them.
    bool Prepare();
    bool PrepareStatement(const char* sql, Statement& out);
    bool Step(sqlite3_stmt* statement);
    bool WriteChange(const std::string& key, const std::optional<Value>& value);
    // Makes a save of schema version 1 one of version 2, inside the flush that adds its checksum.
    bool MarkChecksummed();
    bool WriteChecksum();
    bool Fail();

    std::filesystem::path _file;
    SqliteStoreLock _lock; // declared before the database: released after it is closed
    Database _db;          // declared before the statements: they are finalised first
    Statement _begin;
    Statement _commit;
    Statement _rollback;
    Statement _upsert;
    Statement _delete;
    Statement _checksum;
    bool _checksummed = false;
    std::string _lastError;
};

} // namespace platform
