#pragma once
#include "platform/store/Store.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace platform {

// A save file as it lies on disk: what it holds, and the files SQLite keeps beside it. Shared by the
// store, which plays on the save, and the reader, which only looks at it.
class SqliteSaveFile {
public:
    enum class Verdict {
        Ours,     // a save file of this game, whole: use what it holds
        Damaged,  // unreadable, cut short, changed behind our back, or someone else's
        Unusable, // cannot be read at all just now (I/O, locks, permissions): do not touch it
    };
    struct Inspection {
        Verdict verdict = Verdict::Unusable;
        std::string reason; // why it is not ours
        Store::Values values;
        std::vector<std::string> warnings; // entries left out
        // False for a save of schema version 1, written before saves had a checksum: it is
        // trusted as it is, and gains its checksum with its next write.
        bool checksummed = false;
    };

    // The checksum of the entries (see StoreChecksum) is a row of the entries table. Its key is a
    // blob, which no entry's key (always a text) can equal, and blobs sort after every text, so a
    // small save keeps its entries and their checksum on one page: a flush writes that one page.
    static constexpr std::string_view CHECKSUM_KEY = "checksum";
    // Sets it to ?1; the key is CHECKSUM_KEY's bytes.
    static constexpr const char* WRITE_CHECKSUM =
        "INSERT INTO entries(key, value) VALUES(X'636865636B73756D', ?1) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

    // Reads the whole save on an open connection, in one read transaction, and decides what it
    // is. Writes nothing.
    static Inspection Inspect(sqlite3* db);

    // SQLite's result codes that mean the file itself is bad.
    static bool IsDamageCode(int rc);
    // Runs a statement that yields one text; SQLITE_OK or the failing code.
    static int QueryText(sqlite3* db, const char* sql, std::string& out);

    // The log, index and journal SQLite may keep beside a database; they belong to it.
    static constexpr const char* COMPANION_SUFFIXES[] = {"-wal", "-shm", "-journal"};
    static std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix);
    // The file or any of its companions.
    static bool AnyExists(const std::filesystem::path& file);
    // Moves the file and its companions aside under one new name, "<file>.damaged-<UTC time>", so
    // that the copy opens as it was. False (with the error) when a move failed.
    static bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside,
                          std::string& error);
    // Removes the file and its companions (a scratch file of our own).
    static void Remove(const std::filesystem::path& file);
};

} // namespace platform
