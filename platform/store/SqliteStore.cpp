#include "platform/store/SqliteStore.h"

#include "platform/store/SqliteSaveFile.h"
#include "platform/store/StoreChecksum.h"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* CREATE_ENTRIES =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
constexpr const char* MARK_AS_OURS = "PRAGMA application_id = 1113680741;";
// A save of version 1 becomes one of version 2 with its first flush, which writes the checksum of
// its entries in the same transaction.
constexpr const char* MARK_CHECKSUMMED = "PRAGMA user_version = 2;";
static_assert(SqliteStore::APPLICATION_ID == 1113680741 && SqliteStore::SCHEMA_VERSION == 2,
              "the schema statements write these values");

using Verdict = SqliteSaveFile::Verdict;

struct Attempt {
    SqliteSaveFile::Inspection inspection;
    SqliteStore::Database db;
};

Attempt Failure(sqlite3* db, int rc, const char* what) {
    Attempt a;
    a.inspection.verdict = SqliteSaveFile::IsDamageCode(rc) ? Verdict::Damaged : Verdict::Unusable;
    a.inspection.reason =
        fmt::format("{}: {}", what, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return a;
}

// Sets the connection up for writing.
Attempt Ready(Attempt a) {
    sqlite3* db = a.db.get();
    std::string mode;
    int rc = SqliteSaveFile::QueryText(db, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return Failure(db, rc, "cannot switch to write-ahead logging");
    if (mode != "wal")
        a.inspection.warnings.push_back(
            fmt::format("write-ahead logging unavailable, journal mode '{}'", mode));
    rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc, "cannot set the sync mode");
    // From here on the file is ours: fold the log back in when the store closes.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return a;
}

Attempt TryOpen(const fs::path& file) {
    sqlite3* raw = nullptr;
    // The file exists by now; opening must not make an empty one if it has gone.
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    SqliteStore::Database db(raw);
    if (rc != SQLITE_OK) return Failure(raw, rc, "cannot open");
    sqlite3_extended_result_codes(raw, 1);
    // Until the file is known to be ours, closing must not checkpoint a log into it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A program other than the game may briefly hold the file (a backup tool).
    sqlite3_busy_timeout(raw, 250);
    if (sqlite3_db_readonly(raw, "main") == 1) {
        Attempt a;
        a.inspection.reason = "the file is read-only";
        return a;
    }
    Attempt a;
    a.inspection = SqliteSaveFile::Inspect(raw);
    a.db = std::move(db);
    if (a.inspection.verdict == Verdict::Ours) a = Ready(std::move(a));
    if (a.inspection.verdict != Verdict::Ours) a.db.reset();
    return a;
}

// Makes an empty save under a scratch name and gives it the save file's name once it is whole, so
// a game killed while making it leaves either no save file or a whole one.
bool CreateSave(const fs::path& file, std::string& error) {
    const fs::path scratch = SqliteSaveFile::WithSuffix(file, ".new");
    SqliteSaveFile::Remove(scratch); // left by a game killed while making it
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(scratch.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteStore::Database db(raw);
    // No disk flushes for an empty save: should the system go down before the file reaches the disk,
    // what takes the save file's name is unreadable and goes aside like any damaged file, and
    // nothing is lost but the empty save.
    if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(raw, CREATE_ENTRIES, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        // The checksum of no entries is 0.
        sqlite3_stmt* checksum = nullptr;
        rc = sqlite3_prepare_v2(raw, SqliteSaveFile::WRITE_CHECKSUM, -1, &checksum, nullptr);
        SqliteStore::Statement statement(checksum);
        if (rc == SQLITE_OK) sqlite3_bind_int64(checksum, 1, static_cast<int64_t>(StoreChecksum::Of({})));
        if (rc == SQLITE_OK) rc = sqlite3_step(checksum);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    for (const char* sql : {MARK_AS_OURS, MARK_CHECKSUMMED, "COMMIT", "PRAGMA journal_mode = WAL"}) {
        if (rc == SQLITE_OK) rc = sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        error = fmt::format("cannot create the save file '{}': {}", scratch.string(),
                            raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        db.reset();
        SqliteSaveFile::Remove(scratch);
        return false;
    }
    db.reset(); // folds the log into the file and removes it
    std::error_code ec;
    fs::rename(scratch, file, ec);
    if (ec) {
        error = fmt::format("cannot create the save file '{}': {}", file.string(), ec.message());
        SqliteSaveFile::Remove(scratch);
        return false;
    }
    return true;
}

bool EnsureUsablePlace(const fs::path& file, std::string& error) {
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (!fs::exists(status)) {
        ec.clear();
        fs::create_directories(dir, ec);
        if (ec) {
            error = fmt::format("cannot create the save directory '{}': {}", dir.string(), ec.message());
            return false;
        }
    } else if (!fs::is_directory(status)) {
        error = fmt::format("the save directory '{}' is not a directory", dir.string());
        return false;
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        error =
            fmt::format("the save directory '{}' is not writable: {}", dir.string(), std::strerror(errno));
        return false;
    }
    std::error_code fileEc;
    const fs::file_status fileStatus = fs::status(file, fileEc);
    if (fs::exists(fileStatus) && !fs::is_regular_file(fileStatus)) {
        error = fmt::format("the save file '{}' is not a regular file", file.string());
        return false;
    }
    return true;
}

// Takes the save for this process. False when there is no going on (the save is in use).
bool Lock(const fs::path& file, SqliteStoreLock& lock, SqliteStoreOpening& out) {
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::string error;
    switch (SqliteStoreLock::Take(dir, SqliteStoreLock::Mode::Exclusive, lock, error)) {
    case SqliteStoreLock::Outcome::Held:
        return true;
    case SqliteStoreLock::Outcome::InUse:
        out.inUse = true;
        out.error = fmt::format("the save file '{}' is in use by another process", file.string());
        return false;
    case SqliteStoreLock::Outcome::Unavailable:
        out.warnings.push_back(error + "; another process could write the save at the same time");
        return true;
    }
    return true;
}

// The save file is missing: a log or journal left without it would be replayed into the new file
// by SQLite, so it goes aside like a damaged file.
bool CreateMissing(const fs::path& file, SqliteStoreOpening& out) {
    std::error_code ec;
    if (fs::exists(file, ec)) return true;
    if (SqliteSaveFile::AnyExists(file)) {
        fs::path aside;
        if (!SqliteSaveFile::MoveAside(file, aside, out.error)) return false;
        out.warnings.push_back(fmt::format(
            "the save file '{}' is missing but its log is there; moved the log to '{}' and starting afresh",
            file.string(), aside.string()));
    }
    return CreateSave(file, out.error);
}

} // namespace

void SqliteStore::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqliteStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStoreOpening OpenSqliteStore(const fs::path& file) {
    SqliteStoreOpening out;
    if (!EnsureUsablePlace(file, out.error)) return out;
    SqliteStoreLock lock;
    if (!Lock(file, lock, out)) return out;
    if (!CreateMissing(file, out)) return out;
    Attempt a = TryOpen(file);
    if (a.inspection.verdict == Verdict::Damaged) {
        if (!SqliteSaveFile::MoveAside(file, out.movedAside, out.error)) return out;
        out.warnings.push_back(
            fmt::format("the save file '{}' is damaged ({}); moved it to '{}' and starting afresh",
                        file.string(), a.inspection.reason, out.movedAside.string()));
        if (!CreateSave(file, out.error)) return out;
        a = TryOpen(file);
    }
    if (a.inspection.verdict != Verdict::Ours) {
        out.error = fmt::format("cannot use the save file '{}': {}", file.string(), a.inspection.reason);
        return out;
    }
    for (auto& warning : a.inspection.warnings)
        out.warnings.push_back(fmt::format("save file '{}': {}", file.string(), warning));
    std::unique_ptr<SqliteStore> store(new SqliteStore(
        file, std::move(lock), std::move(a.db), std::move(a.inspection.values), a.inspection.checksummed));
    if (!store->Prepare()) {
        out.error = fmt::format("cannot use the save file '{}': {}", file.string(), store->LastError());
        return out;
    }
    out.store = std::move(store);
    return out;
}

SqliteStore::SqliteStore(fs::path file, SqliteStoreLock lock, Database db, Values values, bool checksummed)
    : _file(std::move(file)), _lock(std::move(lock)), _db(std::move(db)), _checksummed(checksummed) {
    Load(std::move(values));
}

SqliteStore::~SqliteStore() {
    // Writes made since the last frame's flush are kept too (best effort: nobody is left to tell).
    if (_upsert) Flush();
}

bool SqliteStore::PrepareStatement(const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    if (rc == SQLITE_OK) return true;
    _lastError = sqlite3_errmsg(_db.get());
    return false;
}

bool SqliteStore::Prepare() {
    if (PrepareStatement("BEGIN IMMEDIATE", _begin) && PrepareStatement("COMMIT", _commit) &&
        PrepareStatement("ROLLBACK", _rollback) &&
        PrepareStatement("INSERT INTO entries(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET "
                         "value = excluded.value",
                         _upsert) &&
        PrepareStatement("DELETE FROM entries WHERE key = ?1", _delete) &&
        PrepareStatement(SqliteSaveFile::WRITE_CHECKSUM, _checksum)) {
        // A frame never waits on a lock: a flush that finds the file held by another program fails
        // at once and is tried again next frame. (Another copy of the game cannot hold it at all.)
        sqlite3_busy_timeout(_db.get(), 0);
        return true;
    }
    _upsert.reset();
    return false;
}

bool SqliteStore::Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

bool SqliteStore::WriteChange(const std::string& key, const std::optional<Value>& value) {
    const int keySize = static_cast<int>(key.size());
    if (!value) {
        sqlite3_bind_text(_delete.get(), 1, key.data(), keySize, SQLITE_STATIC);
        return Step(_delete.get());
    }
    sqlite3_stmt* upsert = _upsert.get();
    sqlite3_bind_text(upsert, 1, key.data(), keySize, SQLITE_STATIC);
    if (const auto* number = std::get_if<int32_t>(&*value)) {
        sqlite3_bind_int(upsert, 2, *number);
    } else {
        const auto& text = std::get<std::string>(*value);
        sqlite3_bind_text(upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return Step(upsert);
}

bool SqliteStore::MarkChecksummed() {
    return sqlite3_exec(_db.get(), MARK_CHECKSUMMED, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteStore::WriteChecksum() {
    // What the entries will be once this transaction commits: the writes of every earlier flush
    // and of this one, which is exactly what the store holds in memory.
    const uint64_t checksum = StoreChecksum::Of(Entries());
    sqlite3_bind_int64(_checksum.get(), 1, static_cast<int64_t>(checksum));
    return Step(_checksum.get());
}

bool SqliteStore::Persist(const Changes& changes) {
    if (!Step(_begin.get())) return Fail();
    if (!_checksummed && !MarkChecksummed()) return Fail();
    for (const auto& [key, value] : changes)
        if (!WriteChange(key, value)) return Fail();
    if (!WriteChecksum()) return Fail();
    if (!Step(_commit.get())) return Fail();
    _checksummed = true;
    if (!_lastError.empty()) _lastError.clear();
    return true;
}

bool SqliteStore::Fail() {
    _lastError = sqlite3_errmsg(_db.get());
    if (sqlite3_get_autocommit(_db.get()) == 0) Step(_rollback.get());
    return false;
}

} // namespace platform
