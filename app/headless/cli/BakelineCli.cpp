/*
 * Reads the command line, runs the one subcommand it names and returns that command's exit code.
 * Each subcommand is registered first and hands back a callable, which is called only once parsing
 * has succeeded. Wrong usage ends with 2 and a message on io.err, help with 0 on io.out. The save
 * options shared by commands are turned into a session's setup here as well.
 */
#include "app/headless/cli/BakelineCli.h"

#include "app/headless/cli/BalanceCommand.h"
#include "app/headless/cli/SaveLocation.h"

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace app {

// The parser keeps references to path and fresh, so this object must still be alive when the
// arguments are parsed.
void SaveOptions::AddTo(CLI::App& command, bool offerFresh) {
    CLI::Option* save =
        command.add_option("--save", path, "Folder of the save (default: the user's data folder)")
            ->type_name("PATH");
    if (offerFresh) {
        CLI::Option* freshFlag = command.add_flag("--fresh", fresh, "Play on an empty save that is not kept");
        // Giving both --save and --fresh is a parse error, so the two never have to be ranked.
        save->excludes(freshFlag);
    }
}

std::optional<std::string> SaveOptions::Folder(std::string& error) const {
    if (!path.empty()) return path;
    const std::filesystem::path folder =
        SaveLocation::DefaultDirectory(SaveLocation::ProcessEnvironment(), error);
    if (folder.empty()) return std::nullopt;
    return folder.string();
}

// A false return always comes with setup already partly filled, so the caller must not play on it.
bool SetupFor(const SaveOptions& save, uint64_t seed, bool recordHaptics, SessionSetup& setup,
              std::string& error) {
    setup.seed = seed;
    setup.recordHaptics = recordHaptics;
    setup.recordSound = recordHaptics;
    // A fresh session stops here: no folder is looked up or opened, and the setup's store stays as
    // the caller had it.
    if (save.fresh) return true;
    std::optional<std::string> folder = save.Folder(error);
    if (!folder) return false;
    SaveLocation::Opening opening = SaveLocation::Open(*folder);
    // A save in use stops only the commands that ask for it; the others go on with whatever store
    // the opening gave, and its warnings.
    if (opening.inUse && save.stopWhenInUse) {
        error = opening.problem + "; quit it first";
        return false;
    }
    setup.store = std::move(opening.store);
    setup.warnings = std::move(opening.warnings);
    // Left unset when the opening is not durable, so the analytics folder is named only beside a
    // save that is kept.
    if (opening.durable) setup.analyticsFolder = *folder;
    return true;
}

// Holds err by reference: the stream must outlive the returned function. Warnings are printed even
// when verbose is off.
std::function<void(const platform::LogLine&)> LogPrinter(std::ostream& err, bool verbose) {
    return [&err, verbose](const platform::LogLine& line) {
        if (line.level == platform::LogLevel::Warning) {
            err << "warning: " << line.text << '\n';
        } else if (verbose) {
            err << line.text << '\n';
        }
    };
}

int RunBakeline(int argc, const char* const* argv, Io io, const CliExtensions& extensions) {
    CLI::App app{"Bakeline: let the bot play, drive the game from a script, replay a recorded run, look "
                 "after the save and the levels" +
                     std::string(extensions.commands.empty() ? "." : "; play in a window and take pictures."),
                 "bakeline"};
    app.require_subcommand(1);
    app.fallthrough(false);
    struct Entry {
        std::string name;
        CommandRun run;
    };
    // Each name must match the one its subcommand is registered under, because the chosen command
    // is looked up by it after parsing.
    std::vector<Entry> commands = {{"sim", AddSimCommand(app, io, extensions.pictures)},
                                   {"replay", AddReplayCommand(app, io)},
                                   {"drive", AddDriveCommand(app, io)},
                                   {"save", AddSaveCommand(app, io)},
                                   {"levels", AddLevelsCommand(app, io)},
                                   {"balance", AddBalanceCommand(app, io)}};
    for (const CliExtensions::Command& extra : extensions.commands)
        commands.push_back({extra.name, extra.add(app, io)});
    const auto known = [&commands](const char* name) {
        for (const Entry& command : commands) {
            if (command.name == name) return true;
        }
        return false;
    };
    // Caught ahead of the parser so the message can list what is expected, joined as "sim, replay
    // or drive" would be. Anything that starts with '-' is left to the parser.
    if (argc > 1 && argv[1][0] != '-' && !known(argv[1])) {
        std::string names;
        for (size_t i = 0; i < commands.size(); ++i)
            names += (i == 0 ? "" : i + 1 == commands.size() ? " or " : ", ") + commands[i].name;
        io.err << "bakeline: unknown subcommand '" << argv[1] << "' (expected " << names << ")\n"
               << "Run 'bakeline --help' for the usage.\n";
        return 2;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help (of the program or of a subcommand) is reported as an error that succeeds.
        if (error.get_exit_code() == 0) {
            const std::vector<CLI::App*> chosen = app.get_subcommands();
            io.out << (chosen.empty() ? app.help() : chosen.front()->help());
            return 0;
        }
        io.err << "bakeline: " << error.what() << "\n"
               << "Run 'bakeline --help' (or 'bakeline SUBCOMMAND --help') for the usage.\n";
        return 2;
    }
    for (const Entry& command : commands) {
        if (app.got_subcommand(command.name)) return command.run();
    }
    // The parser insists on one subcommand, so this is reached only if the chosen one has no entry
    // in the list.
    return 2;
}

} // namespace app
