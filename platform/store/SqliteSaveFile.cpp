#include "platform/store/SqliteSaveFile.h"

#include "platform/store/SqliteStore.h"
#include "platform/store/StoreChecksum.h"

#include <chrono>
#include <ctime>
#include <fmt/format.h>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

using Inspection = SqliteSaveFile::Inspection;
using Verdict = SqliteSaveFile::Verdict;

Inspection Damaged(std::string reason) {
    Inspection out;
    out.verdict = Verdict::Damaged;
    out.reason = std::move(reason);
    return out;
}

// The verdict for a failed call: damage means the file, anything else (locks, I/O, permissions)
// means we cannot tell and must not touch it.
Inspection Failure(sqlite3* db, int rc, const char* what) {
    Inspection out;
    out.verdict = SqliteSaveFile::IsDamageCode(rc) ? Verdict::Damaged : Verdict::Unusable;
    out.reason = fmt::format("{}: {}", what, sqlite3_errmsg(db));
    return out;
}

// Text of a column, embedded NULs included.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// Runs a statement and leaves `statement` on its first row; a statement without rows is damage
// (every query here yields one on a sound file).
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

// The checksum row as found.
struct StoredChecksum {
    bool found = false;
    std::optional<int64_t> value; // empty when the row holds something other than an integer
};

// Reads every entry, and the checksum row into `checksum`. Values of a kind the store cannot hold
// are left out with a warning.
int LoadEntries(sqlite3* db, Inspection& a, StoredChecksum& checksum) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM entries", -1, &raw, nullptr);
    SqliteStore::Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const int keyType = sqlite3_column_type(raw, 0);
        const int type = sqlite3_column_type(raw, 1);
        std::string key = ColumnText(raw, 0);
        if (keyType == SQLITE_BLOB && key == SqliteSaveFile::CHECKSUM_KEY) {
            checksum.found = true;
            if (type == SQLITE_INTEGER) checksum.value = sqlite3_column_int64(raw, 1);
        } else if (keyType != SQLITE_TEXT) {
            a.warnings.push_back(fmt::format("key '{}' is not a text; ignored", key));
        } else if (type == SQLITE_INTEGER) {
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

// The checksum the file holds against the entries read. A save of version 1 has none and is taken
// as it is; from version 2 on, a missing checksum is damage like a wrong one.
Inspection CheckSum(int64_t version, const StoredChecksum& checksum, Inspection a) {
    if (!checksum.found) {
        if (version >= 2) return Damaged("its checksum is missing");
        return a;
    }
    if (!checksum.value) return Damaged("its checksum is not a number");
    if (static_cast<uint64_t>(*checksum.value) != StoreChecksum::Of(a.values))
        return Damaged("its entries do not match their checksum");
    a.checksummed = true;
    return a;
}

Inspection InspectInTransaction(sqlite3* db) {
    std::string check;
    int rc = SqliteSaveFile::QueryText(db, "PRAGMA quick_check(1)", check);
    if (rc != SQLITE_OK) {
        Inspection failed = Failure(db, rc, "cannot read it");
        // The first read of the file: a plain error here is a header SQLite does not accept (a
        // schema format it does not know, say), not a lock or a permission.
        if ((rc & 0xff) == SQLITE_ERROR) failed.verdict = Verdict::Damaged;
        return failed;
    }
    if (check != "ok") return Damaged(fmt::format("integrity check failed: {}", check));
    int64_t applicationId = 0, version = 0, objects = 0;
    rc = QueryInt(db, "PRAGMA application_id", applicationId);
    if (rc == SQLITE_OK) rc = QueryInt(db, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
    if (rc != SQLITE_OK) return Failure(db, rc, "cannot read the header");
    // A new save is made whole before it takes the save file's name, so an empty database there
    // is a save cut down to nothing.
    if (applicationId == 0 && version == 0 && objects == 0)
        return Damaged("it holds no save (an empty database, or a file cut short)");
    if (applicationId != SqliteStore::APPLICATION_ID)
        return Damaged("not a save file of this game (a database of another program)");
    if (version < 1 || version > SqliteStore::SCHEMA_VERSION)
        return Damaged(fmt::format("schema version {}, expected {}", version, SqliteStore::SCHEMA_VERSION));
    Inspection a;
    StoredChecksum checksum;
    rc = LoadEntries(db, a, checksum);
    if (rc != SQLITE_OK) {
        Inspection failed = Failure(db, rc, "cannot read the entries");
        if ((rc & 0xff) == SQLITE_ERROR) failed.verdict = Verdict::Damaged;
        return failed;
    }
    a.verdict = Verdict::Ours;
    return CheckSum(version, checksum, std::move(a));
}

fs::path AsideName(const fs::path& file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const fs::path base = SqliteSaveFile::WithSuffix(file, std::string(".damaged-") + stamp);
    fs::path candidate = base;
    for (int n = 2; SqliteSaveFile::AnyExists(candidate); ++n)
        candidate = SqliteSaveFile::WithSuffix(base, fmt::format("-{}", n));
    return candidate;
}

} // namespace

bool SqliteSaveFile::IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

int SqliteSaveFile::QueryText(sqlite3* db, const char* sql, std::string& out) {
    SqliteStore::Statement statement;
    const int rc = QueryRow(db, sql, statement);
    if (rc == SQLITE_OK) out = ColumnText(statement.get(), 0);
    return rc;
}

SqliteSaveFile::Inspection SqliteSaveFile::Inspect(sqlite3* db) {
    // One snapshot for every read below, whoever else has the file open.
    int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc, "cannot read it");
    Inspection out = InspectInTransaction(db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return out;
}

fs::path SqliteSaveFile::WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

bool SqliteSaveFile::AnyExists(const fs::path& file) {
    std::error_code ec;
    if (fs::exists(file, ec)) return true;
    for (const char* suffix : COMPANION_SUFFIXES)
        if (fs::exists(WithSuffix(file, suffix), ec)) return true;
    return false;
}

bool SqliteSaveFile::MoveAside(const fs::path& file, fs::path& aside, std::string& error) {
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

void SqliteSaveFile::Remove(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* suffix : COMPANION_SUFFIXES)
        fs::remove(WithSuffix(file, suffix), ec);
}

} // namespace platform
