/*
 * Adds the sim subcommand, where a bot plays levels without a window and a line is printed for
 * each level, then a summary. Parsing fills a shared SimOptions, and the closure handed back reads
 * it when the command is run. RunSim works in a fixed order: pictures folder, session, levels,
 * scene, play, quit, ledger, recording. Watchers look at the world after a frame and can end the
 * run by returning false. The exit code is 0 for success, 2 for a pictures folder that cannot be
 * used and 1 for the other failures.
 */
#include "app/headless/bot/Autoplay.h"
#include "app/headless/bot/EconomyLedger.h"
#include "app/headless/cli/Commands.h"
#include "app/headless/cli/FiniteRange.h"
#include "app/headless/cli/RunScreenshots.h"
#include "app/headless/recording/Recording.h"
#include "app/session/MainSceneBridge.h"
#include "app/session/SceneQuery.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/audio/SoundCue.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <memory>
#include <ostream>
#include <vector>

namespace app {

namespace {

// The initial values are the command's defaults: an option left off the command line keeps them,
// and capture_default_str shows them in the help. The timeout counts game seconds, not wall time.
struct SimOptions {
    bool autoplay = false;
    int levels = 10;
    uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    double timeout = 600.0;
    std::string record;
    std::string screenshots;
    bool verbose = false;
    SaveOptions save;
};

// Pictures of the run are drawn at half the game's screen (its reference 1080 × 1920).
constexpr int PICTURE_WIDTH = 540;
constexpr int PICTURE_HEIGHT = 960;

// Several watchers on one run, in order; the first that stops the run ends it.
class Watchers final : public Autoplay::FrameWatcher {
public:
    // Null is dropped, so RunSim can pass screenshots.get() whether or not pictures were asked
    // for. The pointers are not owned and must stay valid for the whole run.
    void Add(Autoplay::FrameWatcher* watcher) {
        if (watcher != nullptr) _watchers.push_back(watcher);
    }
    bool AfterFrame(platform::World& world, std::string& error) override {
        for (Autoplay::FrameWatcher* watcher : _watchers) {
            // A stop returns at once: watchers later in the list do not see that frame, and error
            // stays as the stopping one left it.
            if (!watcher->AfterFrame(world, error)) return false;
        }
        return true;
    }

private:
    std::vector<Autoplay::FrameWatcher*> _watchers;
};

// --verbose: the cues the game played, a line each, as they were played.
class SoundPrinter final : public Autoplay::FrameWatcher {
public:
    SoundPrinter(GameSession& session, std::ostream& err) : _session(session), _err(err) {}
    bool AfterFrame(platform::World& /*world*/, std::string& /*error*/) override {
        // RunSim turns sound recording on with the same flag that adds this printer; without a
        // record there is nothing to print.
        if (platform::RecordingAudio* sound = _session.SoundRecord()) {
            for (const platform::RecordingAudio::Played& played : sound->TakePlayed())
                _err << "sound: " << platform::SoundCueName(played.cue) << '\n';
        }
        return true;
    }

private:
    GameSession& _session;
    std::ostream& _err;
};

int Fail(Io& io, const std::string& message, int code = 1) {
    io.err << "bakeline sim: " << message << '\n';
    return code;
}

// The pictures of --screenshots: the folder is checked before anything is played. Exit code 0 when
// ready (or not asked for).
int PrepareScreenshots(const SimOptions& o, const PictureMakerFactory& pictures, Io& io,
                       std::unique_ptr<RunScreenshots>& out) {
    if (o.screenshots.empty()) return 0;
    std::string error;
    // Code 2 marks a fault in the argument itself; the two failures below concern the build and
    // the machine, and give 1.
    if (!RunScreenshots::PrepareFolder(o.screenshots, error)) return Fail(io, "--screenshots: " + error, 2);
    // An empty factory tests false and would throw if called, so this comes before the call.
    if (!pictures) return Fail(io, "--screenshots: this build of bakeline cannot draw pictures");
    std::unique_ptr<PictureMaker> maker = pictures(PICTURE_WIDTH, PICTURE_HEIGHT, error);
    if (maker == nullptr) return Fail(io, "--screenshots: cannot draw without a display here: " + error);
    out = std::make_unique<RunScreenshots>(o.screenshots, std::move(maker));
    return 0;
}

int RunSim(const SimOptions& o, const PictureMakerFactory& pictures, Io& io) {
    std::unique_ptr<RunScreenshots> screenshots;
    if (const int code = PrepareScreenshots(o, pictures, io, screenshots); code != 0) return code;
    std::string error;
    SessionSetup setup;
    if (!SetupFor(o.save, o.seed, false, setup, error)) return Fail(io, error);
    // Must be set before the setup is moved into the session on the next line.
    setup.recordSound = o.verbose;
    GameSession session(std::move(setup));
    session.SetLogSink(LogPrinter(io.err, o.verbose));
    platform::World& world = session.GetWorld();

    scene::Levels levels = scene::LoadLevels(scene::LevelsFolder());
    for (const std::string& e : levels.errors)
        io.err << "bakeline sim: " << e << '\n';
    // A level that failed to load is reported but does not end the run as long as another one
    // loaded.
    if (levels.files.empty()) return 1;

    std::unique_ptr<Recording> recording;
    // Filled before the scene is built and played, so save holds the entries the run starts from.
    // The level names are copied here because levels.files is moved away below.
    if (!o.record.empty()) {
        recording = std::make_unique<Recording>();
        recording->seed = o.seed;
        recording->screen = world.Input().screenSize;
        recording->save = query::StoreEntries(world.GetStore());
        for (const content::LevelFile& level : levels.files)
            recording->levels.push_back(level.name);
    }
    const std::vector<std::string> problems = session.Build(scene::MainScene(std::move(levels.files)));
    for (const std::string& p : problems)
        io.err << "bakeline sim: scene: " << p << '\n';
    if (!problems.empty()) return 1;

    EconomyLedger ledger(world);
    SoundPrinter sounds(session, io.err);
    Watchers watchers;
    // The order counts: when the pictures stop the run, the ledger is not called for that last
    // frame.
    watchers.Add(screenshots.get());
    if (o.verbose) watchers.Add(&sounds);
    watchers.Add(&ledger);
    // Game and bot share one seed, so a single number picks the draws of both.
    Autoplay autoplay(session, o.seed);
    Autoplay::Options play;
    play.levels = o.levels;
    play.dt = o.dt;
    play.levelTimeout = o.timeout;
    // Null without --record.
    play.record = recording.get();
    play.watcher = &watchers;
    // Captures by reference, which holds because Play returns before io and o go away. The flush
    // shows each level as it ends, even through a pipe.
    play.onLevel = [&io, &o](const LevelResult& result, int played) {
        io.out << RunProgress::Line(result, played, o.levels) << '\n' << std::flush;
    };
    const auto wallStart = std::chrono::steady_clock::now();
    const Autoplay::Outcome outcome = autoplay.Play(play);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    io.out << autoplay.Progress().Summary(wall, outcome.gameSeconds, autoplay.Bot().SkinsBought()) << '\n';
    // The run is over: coins still in the air are paid now, before the save's last write.
    session.Quit();
    // Closed after Quit, so that the coins paid there are in the books before they are compared.
    ledger.Close(world);
    io.out << ledger.Line() << '\n';

    if (screenshots) {
        io.out << "wrote " << screenshots->Written().size() << " pictures to " << o.screenshots << '\n';
    }
    if (recording) {
        // Also taken after Quit: the final state and store include those last coins.
        recording->final = query::State(world);
        recording->final["store"] = query::StoreEntries(world.GetStore());
        if (!recording->Write(o.record, error)) return Fail(io, error);
        io.out << "recorded " << recording->FrameCount() << " frames to " << o.record << '\n';
    }
    // Tested this late on purpose of order: a run that failed has by now printed its summary and
    // written its recording, which can then be replayed.
    if (!outcome.finished) return Fail(io, outcome.error);
    if (!ledger.Holds()) return Fail(io, "the wallet's books do not add up (see the economy line)");
    return 0;
}

} // namespace

// The options are shared because CLI11 writes into these fields during parsing, after this
// function has returned, and the closure reads them later still. io is held by reference and must
// outlive the closure.
CommandRun AddSimCommand(CLI::App& app, Io& io, PictureMakerFactory pictures) {
    auto options = std::make_shared<SimOptions>();
    CLI::App* sim = app.add_subcommand("sim", "Play levels headless and print one line per level");
    sim->add_flag("--autoplay", options->autoplay, "Let the bot play (the only player a headless run has)");
    sim->add_option("--levels", options->levels, "Levels to play from the current one")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    sim->add_option("--seed", options->seed, "Seed of the game's random draws and of the bot")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    // The upper end of a third of a second lies below Recording::MAX_DT (1 s), so each frame time
    // allowed here is also one that a recording can be read back with.
    sim->add_option("--dt", options->dt, "Seconds per frame")
        ->check(FiniteRange(0.001, 1.0 / 3.0))
        ->capture_default_str();
    sim->add_option("--timeout", options->timeout,
                    "Seconds of game time a level may take before the run fails")
        ->check(FiniteRange(1.0, 100000.0))
        ->capture_default_str();
    sim->add_option("--record", options->record, "Write the run to FILE for 'bakeline replay'")
        ->type_name("FILE");
    sim->add_option("--screenshots", options->screenshots,
                    "Write pictures of every level into DIR (made when missing): its start screen, a "
                    "frame mid-run, the finish with the sell button, the elevator at its height and "
                    "the win screen, as levelNN-1-start.png ... levelNN-5-win.png (540 x 960)")
        ->type_name("DIR");
    sim->add_flag("--verbose", options->verbose, "Also print the game's information lines");
    options->save.AddTo(*sim, true);
    return [options, &io, pictures = std::move(pictures)] { return RunSim(*options, pictures, io); };
}

} // namespace app
