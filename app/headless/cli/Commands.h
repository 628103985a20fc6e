#pragma once
// The subcommands of `bakeline`. Each one adds itself to the command line and hands back what runs
// it once the arguments are parsed, so a front end adds a subcommand with one more function
// (app/picture adds `play` and `shot` that way, through CliExtensions).
#include "app/headless/cli/PictureMaker.h"
#include "app/session/GameSession.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace app {

struct Io {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// Exit codes: 0 done, 1 the run failed (a level not finished, a replay that differs, a save or
// level file that cannot be used), 2 bad arguments.
using CommandRun = std::function<int()>;

// `sim --screenshots DIR` draws through `pictures`; without one the option says this build cannot.
CommandRun AddSimCommand(CLI::App& app, Io& io, PictureMakerFactory pictures = {});
CommandRun AddReplayCommand(CLI::App& app, Io& io);
CommandRun AddDriveCommand(CLI::App& app, Io& io);
CommandRun AddSaveCommand(CLI::App& app, Io& io);
CommandRun AddLevelsCommand(CLI::App& app, Io& io);

// What a front end that can draw adds to the command line: its own subcommands, and the pictures
// of `sim --screenshots`.
struct CliExtensions {
    struct Command {
        const char* name;
        std::function<CommandRun(CLI::App& app, Io& io)> add;
    };
    std::vector<Command> commands;
    PictureMakerFactory pictures;
};

// The save options shared by the subcommands: --save PATH, and --fresh where offered.
struct SaveOptions {
    std::string path;
    bool fresh = false;
    // A save another process plays on stops the command; otherwise it plays on without saving.
    bool stopWhenInUse = false;
    void AddTo(CLI::App& command, bool offerFresh);
    // The folder the save lives in: --save, else the user's data folder. Empty with an error.
    std::optional<std::string> Folder(std::string& error) const;
};

// The services of a run on that save: the store in the save folder with the analytics event file
// beside it (or an in-memory store and recording analytics for --fresh). False with an error.
bool SetupFor(const SaveOptions& save, uint64_t seed, bool recordHaptics, SessionSetup& setup,
              std::string& error);

// Prints a run's log lines: warnings always, information lines (haptics, analytics, the shop's
// lines) only when verbose.
std::function<void(const platform::LogLine&)> LogPrinter(std::ostream& err, bool verbose);

} // namespace app
