/*
 * Reads a recording, plays it again on the levels of the default folder and turns the outcome into
 * an exit code: 0 when both runs match, 1 when they differ or the replay cannot begin. Level lines
 * and the verdict go to `out`, while errors and log lines go to `err`.
 */
#include "app/headless/cli/Commands.h"
#include "app/headless/recording/Recording.h"
#include "app/headless/recording/Replay.h"
#include "app/session/MainSceneBridge.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

namespace app {

namespace {

struct ReplayOptions {
    std::string file;
    bool verbose = false;
};

int RunReplay(const ReplayOptions& o, Io& io) {
    std::string error;
    std::optional<Recording> recording = Recording::Read(o.file, error);
    if (!recording) {
        io.err << "bakeline replay: " << error << '\n';
        return 1;
    }
    scene::Levels levels = scene::LoadLevels(scene::LevelsFolder());
    for (const std::string& e : levels.errors)
        io.err << "bakeline replay: " << e << '\n';
    if (levels.files.empty()) return 1;

    Replay replay(*recording);
    // The log sink and the level callback are set before Run, so that they are in place for
    // whatever it reports while it plays.
    replay.SetLogSink(LogPrinter(io.err, o.verbose));
    replay.onLevel = [&io](const LevelResult& result, int played) {
        io.out << RunProgress::Line(result, played, 0) << '\n';
    };
    // The level files are moved into the run, so `levels.files` must not be read after this call.
    const Replay::Outcome outcome = replay.Run(std::move(levels.files));
    for (const std::string& line : outcome.messages)
        io.err << "bakeline replay: " << line << '\n';
    if (!outcome.matches) {
        io.out << "replay of " << o.file << " does NOT match the recording after " << outcome.frames
               << " frames\n";
        return 1;
    }
    io.out << "replay of " << o.file << " matches the recording: " << outcome.frames
           << " frames, the same final state\n";
    return 0;
}

} // namespace

CommandRun AddReplayCommand(CLI::App& app, Io& io) {
    auto options = std::make_shared<ReplayOptions>();
    CLI::App* replay =
        app.add_subcommand("replay", "Play a recorded run again and check that it ends the same");
    replay->add_option("file", options->file, "A recording made with 'bakeline sim --record FILE'")
        ->required()
        ->type_name("FILE");
    replay->add_flag("--verbose", options->verbose, "Also print the game's information lines");
    // The callback shares ownership of the options but holds `io` by reference, so `io` must
    // outlive it.
    return [options, &io] { return RunReplay(*options, io); };
}

} // namespace app
