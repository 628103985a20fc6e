/*
 * Prints the keys and values of a save as JSON, or deletes them all. RunSave settles the folder
 * from the options and passes it to one of the two actions, which reach the file in different
 * ways: Show works on a finished reading, while Reset opens the store itself. Warnings and
 * failures go to `err`, so that `out` holds nothing but the result. A save that does not exist yet
 * counts as success for both.
 */
#include "app/headless/cli/Commands.h"
#include "app/headless/cli/SaveLocation.h"
#include "app/session/SceneQuery.h"
#include "platform/core/JsonText.h"
#include "platform/store/Store.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <ostream>

namespace app {

namespace {

struct SaveCommandOptions {
    std::string action;
    SaveOptions save;
};

int Fail(Io& io, const std::string& message) {
    io.err << "bakeline save: " << message << '\n';
    return 1;
}

// Reads only: a damaged save is reported and left where it is for the next game to move aside.
int Show(const std::filesystem::path& folder, Io& io) {
    using Outcome = platform::SqliteSaveReading::Outcome;
    const platform::SqliteSaveReading reading = SaveLocation::Read(folder);
    for (const std::string& warning : reading.warnings)
        io.err << "bakeline save: warning: " << warning << '\n';
    // Each outcome except Read returns from this switch, so the values used below come from a
    // reading that succeeded.
    switch (reading.outcome) {
    case Outcome::Read:
        break;
    case Outcome::Missing:
        // An empty object keeps the output valid JSON for a program that reads it, even when there
        // is no save.
        io.out << "{}\n";
        io.err << "bakeline save: there is no save at " << (folder / SaveLocation::FILE_NAME).string()
               << " yet\n";
        return 0;
    case Outcome::Damaged:
        return Fail(io, reading.problem + "; left as it is: the next game moves it aside and starts afresh");
    case Outcome::InUse:
        return Fail(io, reading.problem + " (another bakeline playing on it); try again once it has stopped");
    case Outcome::Unreadable:
        return Fail(io, reading.problem);
    }
    // StoreEntries works on a store, so the values that were read are put into one in memory
    // first.
    platform::MemoryStore shown;
    for (const auto& [key, value] : reading.values) {
        // What is not an int32_t must be a string: std::get throws on any other type, so a new
        // kind of value needs its own branch.
        if (const auto* number = std::get_if<int32_t>(&value))
            shown.SetInt(key, *number);
        else
            shown.SetString(key, std::get<std::string>(value));
    }
    // Keys and texts of a save may hold any bytes; those that are not UTF-8 show as U+FFFD.
    io.out << platform::JsonText::Write(query::StoreEntries(shown), 2) << '\n';
    return 0;
}

int Reset(const std::filesystem::path& folder, Io& io) {
    const std::filesystem::path file = folder / SaveLocation::FILE_NAME;
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) {
        // Nothing is created just to be cleared.
        io.err << "bakeline save: there is no save at " << file.string() << " yet\n";
        return 0;
    }
    platform::SqliteStoreOpening opening = SaveLocation::OpenFile(folder);
    for (const std::string& warning : opening.warnings)
        io.err << "bakeline save: warning: " << warning << '\n';
    // Asked before the missing store, so that a save in use gets its own message, which also says
    // that nothing was cleared.
    if (opening.inUse)
        return Fail(io, opening.error + " (another bakeline playing on it); nothing was cleared");
    if (!opening.store) return Fail(io, opening.error);
    platform::Store& store = *opening.store;
    // Counted before DeleteAll, as the number is needed for the message at the end.
    const size_t keys = store.Entries().size();
    store.DeleteAll();
    // Success is reported only once Flush has returned true; otherwise the store's last error is
    // passed on.
    if (!store.Flush())
        return Fail(io, "could not clear " + file.string() + ": " + std::string(store.LastError()));
    io.out << "cleared " << keys << " keys from " << file.string() << '\n';
    return 0;
}

int RunSave(const SaveCommandOptions& o, Io& io) {
    std::string error;
    std::optional<std::string> folder = o.save.Folder(error);
    if (!folder) return Fail(io, error);
    // Reset is the fallback branch. IsMember lets only the two names through today, but an action
    // added there without a branch here would clear the save.
    return o.action == "show" ? Show(*folder, io) : Reset(*folder, io);
}

} // namespace

CommandRun AddSaveCommand(CLI::App& app, Io& io) {
    auto options = std::make_shared<SaveCommandOptions>();
    CLI::App* save = app.add_subcommand("save", "Show the saved progress as JSON, or clear it");
    save->add_option("action", options->action,
                     "show: print every key and value, changing nothing (exit 1 when the save is damaged "
                     "or in use); reset: clear the save")
        ->required()
        ->check(CLI::IsMember({"show", "reset"}));
    options->save.AddTo(*save, false);
    return [options, &io] { return RunSave(*options, io); };
}

} // namespace app
