#include "app/headless/cli/Commands.h"
#include "app/headless/driver/Driver.h"
#include "app/session/MainSceneBridge.h"
#include "platform/scene/World.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

namespace app {

namespace {

struct DriveOptions {
    uint64_t seed = 1;
    SaveOptions save;
};

int RunDrive(const DriveOptions& o, Io& io) {
    // A script plays on a save of its own unless it names one: it must not spend the player's.
    SaveOptions save = o.save;
    save.fresh = save.path.empty();
    std::string error;
    SessionSetup setup;
    if (!SetupFor(save, o.seed, true, setup, error)) {
        io.err << "bakeline drive: " << error << '\n';
        return 1;
    }
    // Also in the log that "events" reports, but a script that never asks should still be told.
    for (const std::string& warning : setup.warnings)
        io.err << "bakeline drive: warning: " << warning << '\n';
    // Analytics stay on the recording services so that "events" can report them.
    setup.analyticsFolder.clear();
    GameSession session(std::move(setup));
    scene::Levels levels = scene::LoadLevels(scene::LevelsFolder());
    for (const std::string& e : levels.errors)
        io.err << "bakeline drive: " << e << '\n';
    if (levels.files.empty()) return 1;
    const std::vector<std::string> problems = session.Build(scene::MainScene(std::move(levels.files)));
    for (const std::string& p : problems)
        io.err << "bakeline drive: scene: " << p << '\n';
    if (!problems.empty()) return 1;
    Driver driver(session);
    driver.Run(io.in, io.out);
    // Quit or the end of the script: coins still in the air are paid before the save's last write.
    session.Quit();
    return 0;
}

} // namespace

CommandRun AddDriveCommand(CLI::App& app, Io& io) {
    auto options = std::make_shared<DriveOptions>();
    CLI::App* drive = app.add_subcommand(
        "drive",
        "Play from a script: JSON lines on standard input, one answer line per command on standard output");
    drive->add_option("--seed", options->seed, "Seed of the game's random draws")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    drive
        ->add_option("--save", options->save.path,
                     "Play on the save in PATH (default: an empty save, not kept)")
        ->type_name("PATH");
    return [options, &io] { return RunDrive(*options, io); };
}

} // namespace app
