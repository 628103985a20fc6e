/*
 * Settles which folder a save lives in, and opens or reads the file inside it. Open hands back a
 * store in either case: the SQLite one when the file opens, else one in memory, with a warning
 * that progress will not be kept. OpenFile and Read pass on the plain result, for callers that
 * must not fall back.
 */
#include "app/headless/cli/SaveLocation.h"

#include <cstdlib>

namespace app {

SaveLocation::Environment SaveLocation::ProcessEnvironment() {
    // An unset variable gives nullopt and one set to nothing gives an empty string;
    // DefaultDirectory passes over both.
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

std::filesystem::path SaveLocation::DefaultDirectory(const Environment& environment, std::string& error) {
    // The XDG rule: a relative value is invalid and is ignored.
    const std::optional<std::string> xdg = environment("XDG_DATA_HOME");
    if (xdg && !xdg->empty() && std::filesystem::path(*xdg).is_absolute())
        return std::filesystem::path(*xdg) / "bakeline";
    const std::optional<std::string> home = environment("HOME");
    // A HOME of /home/user gives /home/user/.local/share/bakeline.
    if (home && !home->empty() && std::filesystem::path(*home).is_absolute())
        return std::filesystem::path(*home) / ".local" / "share" / "bakeline";
    error = "no save folder: neither XDG_DATA_HOME nor HOME names an absolute folder (use --save PATH)";
    return {};
}

SaveLocation::Opening SaveLocation::Open(const std::filesystem::path& directory) {
    Opening opening;
    platform::SqliteStoreOpening sqlite = OpenFile(directory);
    // Taken over before the outcome is looked at, so warnings survive a failed opening too.
    opening.warnings = std::move(sqlite.warnings);
    if (sqlite.store) {
        opening.store = std::move(sqlite.store);
        opening.durable = true;
        return opening;
    }
    opening.inUse = sqlite.inUse;
    opening.problem = sqlite.error;
    if (sqlite.inUse) opening.problem += " (another bakeline playing on it)";
    opening.warnings.push_back(opening.problem + "; playing on without a save: progress will not be saved");
    opening.store = std::make_unique<platform::MemoryStore>();
    return opening;
}

platform::SqliteStoreOpening SaveLocation::OpenFile(const std::filesystem::path& directory) {
    return platform::OpenSqliteStore(directory / FILE_NAME);
}

platform::SqliteSaveReading SaveLocation::Read(const std::filesystem::path& directory) {
    return platform::ReadSqliteSave(directory / FILE_NAME);
}

} // namespace app
