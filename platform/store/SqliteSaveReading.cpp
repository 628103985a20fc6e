/*
 * Reads the values of a save without writing to the save file or its log. The path runs from the
 * existence checks through a shared lock on the folder to one of two ways of opening: in place
 * when the log is empty, or through a scratch copy when it is not. Both end in one step that hands
 * the open connection to SqliteSaveFile::Inspect and turns its verdict into an outcome, values and
 * messages. The lock must be asked for before the log is measured and the file opened, and it
 * stays in scope until the reading is complete.
 */
#include "platform/store/SqliteSaveReading.h"

#include "platform/store/SqliteSaveFile.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/SqliteStoreLock.h"

#include <cstdlib>
#include <fmt/format.h>
#include <sqlite3.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

using Outcome = SqliteSaveReading::Outcome;

// `file` as an SQLite URI: the characters a URI gives a meaning to are escaped.
std::string FileUri(const fs::path& file) {
    std::string uri = "file:";
    for (const char ch : file.string()) {
        const auto c = static_cast<unsigned char>(ch);
        // A raw '?' or '#' would end the path early, and a raw '%' would start an escape: "50%.db"
        // becomes "file:50%25.db". Bytes from 0x7f up are escaped one by one.
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f)
            uri += fmt::format("%{:02X}", c);
        else
            uri += static_cast<char>(c);
    }
    return uri;
}

// `rc` is the result of opening `db`, which stays the caller's to close. `file` serves the
// messages alone, so a scratch copy is still reported under the save's own path.
SqliteSaveReading Inspected(const fs::path& file, sqlite3* db, int rc) {
    SqliteSaveReading out;
    SqliteSaveFile::Inspection inspection;
    if (rc != SQLITE_OK) {
        inspection.verdict = SqliteSaveFile::IsDamageCode(rc) ? SqliteSaveFile::Verdict::Damaged
                                                              : SqliteSaveFile::Verdict::Unusable;
        // SQLite gives a handle even for most failed opens; it is null when there was no memory
        // for one.
        inspection.reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    } else {
        sqlite3_extended_result_codes(db, 1);
        inspection = SqliteSaveFile::Inspect(db);
    }
    switch (inspection.verdict) {
    case SqliteSaveFile::Verdict::Ours:
        out.outcome = Outcome::Read;
        out.values = std::move(inspection.values);
        for (auto& warning : inspection.warnings)
            out.warnings.push_back(fmt::format("save file '{}': {}", file.string(), warning));
        break;
    case SqliteSaveFile::Verdict::Damaged:
        out.outcome = Outcome::Damaged;
        out.problem = fmt::format("the save file '{}' is damaged ({})", file.string(), inspection.reason);
        break;
    case SqliteSaveFile::Verdict::Unusable:
        out.outcome = Outcome::Unreadable;
        out.problem = fmt::format("cannot read the save file '{}': {}", file.string(), inspection.reason);
        break;
    }
    return out;
}

// A file whose log holds nothing: the file is the whole save, and SQLite may treat it as one that
// never changes (no locks, no log, no index made beside it).
SqliteSaveReading ReadAsItIs(const fs::path& file) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2((FileUri(file) + "?immutable=1").c_str(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    SqliteStore::Database db(raw);
    return Inspected(file, raw, rc);
}

// A file with frames in its log: SQLite reads those only through a connection that may write the
// index beside the file and fold the log in, so it reads a copy of the two.
SqliteSaveReading ReadCopy(const fs::path& file) {
    std::error_code ec;
    // mkdtemp overwrites the X's in place, so the pattern must be a writable string.
    std::string pattern = (fs::temp_directory_path(ec) / "bakeline-save-XXXXXX").string();
    if (ec || ::mkdtemp(pattern.data()) == nullptr) {
        SqliteSaveReading out;
        out.problem = fmt::format(
            "cannot read the log of the save file '{}': no temporary folder to read it in", file.string());
        return out;
    }
    const fs::path scratch(pattern);
    const fs::path copy = scratch / file.filename();
    fs::copy_file(file, copy, ec);
    // The "-shm" index is not copied, since SQLite rebuilds it from the log.
    for (const char* suffix : {"-wal", "-journal"}) {
        const fs::path companion = SqliteSaveFile::WithSuffix(file, suffix);
        std::error_code missing;
        if (!ec && fs::exists(companion, missing))
            fs::copy_file(companion, SqliteSaveFile::WithSuffix(copy, suffix), ec);
    }
    SqliteSaveReading out;
    if (ec) {
        out.problem = fmt::format("cannot read the save file '{}': {}", file.string(), ec.message());
    } else {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        SqliteStore::Database db(raw);
        out = Inspected(file, raw, rc);
    }
    // The connection closed with the block above, before its files go. A failed removal does not
    // change the reading.
    fs::remove_all(scratch, ec);
    return out;
}

bool HasFrames(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : {"-wal", "-journal"}) {
        const fs::path companion = SqliteSaveFile::WithSuffix(file, suffix);
        // file_size returns the largest possible number on failure, which the last test keeps from
        // counting as frames.
        if (fs::exists(companion, ec) && fs::file_size(companion, ec) > 0 && !ec) return true;
    }
    return false;
}

} // namespace

SqliteSaveReading ReadSqliteSave(const fs::path& file) {
    SqliteSaveReading out;
    std::error_code ec;
    const bool exists = fs::exists(file, ec);
    // A log without its file is not Missing; it goes on to be reported as damaged.
    if (!exists && !SqliteSaveFile::AnyExists(file)) {
        out.outcome = Outcome::Missing;
        return out;
    }
    // A bare "save.db" has no parent path, so its folder is the current one.
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    SqliteStoreLock lock;
    std::string error;
    switch (SqliteStoreLock::Take(dir, SqliteStoreLock::Mode::Shared, lock, error)) {
    case SqliteStoreLock::Outcome::Held:
        break;
    case SqliteStoreLock::Outcome::InUse:
        out.outcome = Outcome::InUse;
        out.problem = fmt::format("the save file '{}' is in use by another process", file.string());
        return out;
    case SqliteStoreLock::Outcome::Unavailable:
        out.warnings.push_back(error + "; reading without it");
        break;
    }
    if (!exists) {
        out.outcome = Outcome::Damaged;
        out.problem = fmt::format("the save file '{}' is missing but its log is there", file.string());
        return out;
    }
    if (!fs::is_regular_file(file, ec)) {
        out.problem = fmt::format("the save file '{}' is not a regular file", file.string());
        return out;
    }
    // The next assignment replaces `out` whole, so the lock's warning is kept here and put back in
    // front.
    std::vector<std::string> lockWarnings = std::move(out.warnings);
    out = HasFrames(file) ? ReadCopy(file) : ReadAsItIs(file);
    out.warnings.insert(out.warnings.begin(), lockWarnings.begin(), lockWarnings.end());
    return out;
}

} // namespace platform
