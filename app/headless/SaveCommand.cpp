/*
 * Adds the "save" subcommand, which prints the store as JSON or empties it. AddSaveCommand only
 * registers the arguments and returns a callable; the work happens when that is called after
 * parsing. RunSave then finds the folder, makes sure a save file exists, opens it and acts on it.
 * Data goes to io.out and messages about trouble to io.err, so the JSON can be piped.
 */
#include "app/headless/Commands.h"
#include "app/headless/SaveLocation.h"
#include "app/headless/SceneQuery.h"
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

int RunSave(const SaveCommandOptions& o, Io& io) {
    std::string error;
    std::optional<std::string> folder = o.save.Folder(error);
    if (!folder) {
        io.err << "bakeline save: " << error << '\n';
        return 1;
    }
    const std::filesystem::path file = std::filesystem::path(*folder) / SaveLocation::FILE_NAME;
    std::error_code ignored;
    // The error_code overload does not throw on a file system error; such a path counts as having
    // no save. This case still exits with 0.
    if (!std::filesystem::exists(file, ignored)) {
        // Nothing is created just to be shown or cleared.
        if (o.action == "show") io.out << "{}\n";
        io.err << "bakeline save: there is no save at " << file.string() << " yet\n";
        return 0;
    }
    SaveLocation::Opening opening = SaveLocation::Open(*folder);
    for (const std::string& warning : opening.warnings)
        io.err << "bakeline save: warning: " << warning << '\n';
    // Without a durable store the one at hand lives in memory, so its entries are not the file's
    // and clearing it would not touch the file. The warnings above have given the reason.
    if (!opening.durable) return 1;
    platform::Store& store = *opening.store;
    if (o.action == "show") {
        // Keys and texts of a save may hold any bytes; those that are not UTF-8 show as U+FFFD.
        io.out << platform::JsonText::Write(query::StoreEntries(store), 2) << '\n';
        return 0;
    }
    // Counted before DeleteAll, for the final message.
    const size_t keys = store.Entries().size();
    store.DeleteAll();
    if (!store.Flush()) {
        io.err << "bakeline save: could not clear " << file.string() << ": " << store.LastError() << '\n';
        return 1;
    }
    io.out << "cleared " << keys << " keys from " << file.string() << '\n';
    return 0;
}

} // namespace

CommandRun AddSaveCommand(CLI::App& app, Io& io) {
    // The parser stores references to these fields and fills them after this function has
    // returned. The returned lambda shares ownership and so keeps them alive.
    auto options = std::make_shared<SaveCommandOptions>();
    CLI::App* save = app.add_subcommand("save", "Show the saved progress as JSON, or clear it");
    // The check admits just these two words, which is why RunSave can treat everything that is not
    // "show" as a reset.
    save->add_option("action", options->action, "show: print every key and value; reset: clear the save")
        ->required()
        ->check(CLI::IsMember({"show", "reset"}));
    options->save.AddTo(*save, false);
    return [options, &io] { return RunSave(*options, io); };
}

} // namespace app
