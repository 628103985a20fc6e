#include "platform/store/SqliteStore.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fmt/format.h>
#include <limits>
#include <sqlite3.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* CREATE_SCHEMA =
    "BEGIN;"
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA application_id = 1113680741;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(SqliteStore::APPLICATION_ID == 1113680741 && SqliteStore::SCHEMA_VERSION == 1,
              "CREATE_SCHEMA writes these values");

// The companion files SQLite may keep beside a database; they travel with it when it is moved.
constexpr const char* COMPANION_SUFFIXES[] = {"-wal", "-shm", "-journal"};

enum class Verdict {
    Ours,     // a save file of this game: use what it holds
    Fresh,    // an empty database (new file): give it our schema
    Damaged,  // unreadable or someone else's: move it aside
    Unusable, // cannot be opened or written at all: give up with an error
};

struct Attempt {
    Verdict verdict = Verdict::Unusable;
    std::string reason;
    SqliteStore::Database db;
    Store::Values values;
    std::vector<std::string> warnings;
};

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// The verdict for a failed call: damage means the file, anything else (locks, I/O, permissions)
// means we cannot tell and must not touch it.
Attempt Failure(sqlite3* db, int rc, const char* what) {
    Attempt a;
    a.verdict = IsDamageCode(rc) ? Verdict::Damaged : Verdict::Unusable;
    a.reason = fmt::format("{}: {}", what, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return a;
}

// Text of a column, embedded NULs included.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// Runs a statement that yields a row and leaves `statement` on it.
int QueryRow(sqlite3* db, const char* sql, SqliteStore::Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    statement.reset(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) return SQLITE_OK;
    return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
}

int QueryInt(sqlite3* db, const char* sql, int64_t& out) {
    SqliteStore::Statement statement;
    const int rc = QueryRow(db, sql, statement);
    if (rc == SQLITE_OK) out = sqlite3_column_int64(statement.get(), 0);
    return rc;
}

int QueryText(sqlite3* db, const char* sql, std::string& out) {
    SqliteStore::Statement statement;
    const int rc = QueryRow(db, sql, statement);
    if (rc == SQLITE_OK) out = ColumnText(statement.get(), 0);
    return rc;
}

// Reads every entry. Values of a kind the store cannot hold are left out with a warning.
int LoadEntries(sqlite3* db, Attempt& a) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM entries", -1, &raw, nullptr);
    SqliteStore::Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::string key = ColumnText(raw, 0);
        const int type = sqlite3_column_type(raw, 1);
        if (type == SQLITE_INTEGER) {
            const int64_t v = sqlite3_column_int64(raw, 1);
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                a.values.emplace(std::move(key), static_cast<int32_t>(v));
            } else {
                a.warnings.push_back(
                    fmt::format("key '{}' holds {}, outside the integer range; ignored", key, v));
            }
        } else if (type == SQLITE_TEXT) {
            a.values.emplace(std::move(key), ColumnText(raw, 1));
        } else {
            a.warnings.push_back(fmt::format("key '{}' holds neither an integer nor a text; ignored", key));
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Decides what the opened file is, reading only: a file that turns out not to be ours is moved
// aside exactly as it was found.
Attempt Inspect(sqlite3* db) {
    std::string check;
    int rc = QueryText(db, "PRAGMA quick_check(1)", check);
    if (rc != SQLITE_OK) return Failure(db, rc, "cannot read it");
    if (check != "ok") {
        Attempt a;
        a.verdict = Verdict::Damaged;
        a.reason = fmt::format("integrity check failed: {}", check);
        return a;
    }
    int64_t applicationId = 0, version = 0, objects = 0;
    if ((rc = QueryInt(db, "PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) {
        return Failure(db, rc, "cannot read the header");
    }
    Attempt a;
    a.verdict = Verdict::Damaged;
    if (applicationId == 0 && version == 0 && objects == 0) {
        a.verdict = Verdict::Fresh;
    } else if (applicationId != SqliteStore::APPLICATION_ID) {
        a.reason = "not a save file of this game (a database of another program)";
    } else if (version != SqliteStore::SCHEMA_VERSION) {
        a.reason = fmt::format("schema version {}, expected {}", version, SqliteStore::SCHEMA_VERSION);
    } else if ((rc = LoadEntries(db, a)) != SQLITE_OK) {
        a.reason = fmt::format("cannot read the entries: {}", sqlite3_errmsg(db));
        if (!IsDamageCode(rc) && (rc & 0xff) != SQLITE_ERROR) a.verdict = Verdict::Unusable;
    } else {
        a.verdict = Verdict::Ours;
    }
    return a;
}

// Sets the connection up for writing; on a fresh file also writes the schema.
Attempt Ready(Attempt a) {
    sqlite3* db = a.db.get();
    std::string mode;
    int rc = QueryText(db, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return Failure(db, rc, "cannot switch to write-ahead logging");
    if (mode != "wal")
        a.warnings.push_back(fmt::format("write-ahead logging unavailable, journal mode '{}'", mode));
    rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc, "cannot set the sync mode");
    if (a.verdict == Verdict::Fresh) {
        rc = sqlite3_exec(db, CREATE_SCHEMA, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Attempt failed = Failure(db, rc, "cannot write the schema");
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed;
        }
    }
    // From here on the file is ours: fold the log back in when the store closes.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return a;
}

Attempt TryOpen(const fs::path& file) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteStore::Database db(raw);
    if (rc != SQLITE_OK) return Failure(raw, rc, "cannot open");
    sqlite3_extended_result_codes(raw, 1);
    // Until the file is known to be ours, closing must not checkpoint a log into it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Another process may briefly hold the file (a second copy of the game, a backup tool).
    sqlite3_busy_timeout(raw, 250);
    if (sqlite3_db_readonly(raw, "main") == 1) {
        Attempt a;
        a.reason = "the file is read-only";
        return a;
    }
    Attempt a = Inspect(raw);
    a.db = std::move(db);
    if (a.verdict == Verdict::Ours || a.verdict == Verdict::Fresh) a = Ready(std::move(a));
    if (a.verdict == Verdict::Damaged || a.verdict == Verdict::Unusable) a.db.reset();
    return a;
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

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

bool AnyExists(const fs::path& file) {
    std::error_code ec;
    if (fs::exists(file, ec)) return true;
    for (const char* suffix : COMPANION_SUFFIXES)
        if (fs::exists(WithSuffix(file, suffix), ec)) return true;
    return false;
}

fs::path AsideName(const fs::path& file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const fs::path base = WithSuffix(file, std::string(".damaged-") + stamp);
    fs::path candidate = base;
    for (int n = 2; AnyExists(candidate); ++n)
        candidate = WithSuffix(base, fmt::format("-{}", n));
    return candidate;
}

// Moves the file and its companions aside under one new name, so the aside copy opens as it was.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& error) {
    aside = AsideName(file);
    std::error_code ec;
    if (fs::exists(file, ec)) fs::rename(file, aside, ec);
    for (const char* suffix : COMPANION_SUFFIXES) {
        if (ec) break;
        const fs::path companion = WithSuffix(file, suffix);
        if (fs::exists(companion, ec)) fs::rename(companion, WithSuffix(aside, suffix), ec);
    }
    if (ec) {
        error = fmt::format("the save file '{}' is damaged and cannot be moved aside to '{}': {}",
                            file.string(), aside.string(), ec.message());
        return false;
    }
    return true;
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
    Attempt a = TryOpen(file);
    if (a.verdict == Verdict::Damaged) {
        fs::path aside;
        if (!MoveAside(file, aside, out.error)) return out;
        out.warnings.push_back(
            fmt::format("the save file '{}' is damaged ({}); moved it to '{}' and starting afresh",
                        file.string(), a.reason, aside.string()));
        a = TryOpen(file);
    }
    if (a.verdict != Verdict::Ours && a.verdict != Verdict::Fresh) {
        out.error = fmt::format("cannot use the save file '{}': {}", file.string(), a.reason);
        return out;
    }
    for (auto& warning : a.warnings)
        out.warnings.push_back(fmt::format("save file '{}': {}", file.string(), warning));
    std::unique_ptr<SqliteStore> store(new SqliteStore(file, std::move(a.db), std::move(a.values)));
    if (!store->Prepare()) {
        out.error = fmt::format("cannot use the save file '{}': {}", file.string(), store->LastError());
        return out;
    }
    out.store = std::move(store);
    return out;
}

SqliteStore::SqliteStore(fs::path file, Database db, Values values)
    : _file(std::move(file)), _db(std::move(db)) {
    Load(std::move(values));
}

SqliteStore::~SqliteStore() {
    // Writes made since the last frame's flush are kept too (best effort: nobody is left to tell).
    if (_upsert) Flush();
}

bool SqliteStore::Prepare() {
    const auto prepare = [this](const char* sql, Statement& out) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return rc == SQLITE_OK;
    };
    if (prepare("BEGIN IMMEDIATE", _begin) && prepare("COMMIT", _commit) && prepare("ROLLBACK", _rollback) &&
        prepare("INSERT INTO entries(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
                "excluded.value",
                _upsert) &&
        prepare("DELETE FROM entries WHERE key = ?1", _delete)) {
        // A frame must not stall on someone else's lock: the flush fails and is retried next frame.
        sqlite3_busy_timeout(_db.get(), 10);
        return true;
    }
    _lastError = sqlite3_errmsg(_db.get());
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

bool SqliteStore::Persist(const Changes& changes) {
    if (!Step(_begin.get())) return Fail();
    for (const auto& [key, value] : changes)
        if (!WriteChange(key, value)) return Fail();
    if (!Step(_commit.get())) return Fail();
    if (!_lastError.empty()) _lastError.clear();
    return true;
}

bool SqliteStore::Fail() {
    _lastError = sqlite3_errmsg(_db.get());
    if (sqlite3_get_autocommit(_db.get()) == 0) Step(_rollback.get());
    return false;
}

} // namespace platform
