// bakeline shot: one picture of a level, without a display. The game runs from its start screen on
// a throw-away save: the bot presses the start button and steers, and the frame at the asked game
// time is written to a PNG.
#include "app/headless/bot/Autoplay.h"
#include "app/headless/recording/Recording.h"
#include "app/headless/recording/RecordingPlayer.h"
#include "app/picture/OffscreenPictures.h"
#include "app/picture/PictureCommands.h"
#include "app/session/MainSceneBridge.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStatus.h"
#include "game/flow/LevelManager.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <limits>
#include <ostream>

namespace app {

namespace {

// Length of one bot-driven game step in seconds; RunShot also uses it to turn --at into a number
// of frames.
constexpr double DT = 1.0 / 60.0;
// Upper bound of --at: at 60 steps a second, a bot run is at most 216000 frames.
constexpr double MAX_SECONDS = 3600.0;
// Marks --level as not given. A value no player would type keeps 0 and small negative numbers
// available for the message that names the wrong level.
constexpr int NO_LEVEL = std::numeric_limits<int>::min();

struct ShotOptions {
    int level = NO_LEVEL; // as players count, from 1
    double at = 0.0;
    std::string file;
    int width = 540;
    int height = 960;
    uint64_t seed = 1;
    std::string recording; // set: the game as the recording played it, not the bot
};

// Returns the exit code so that callers can report and leave in one statement: 2 for faulty
// arguments, 1 for everything else.
int Fail(Io& io, const std::string& message, int code = 1) {
    io.err << "bakeline shot: " << message << '\n';
    return code;
}

// The faults CLI11's checks leave: a level past the shipped ones, a time that is not a number, a
// file in a folder that is not there.
std::string CheckArguments(const ShotOptions& o, size_t levelCount) {
    if (o.recording.empty() && o.level == NO_LEVEL) return "--level is required (or --recording FILE)";
    // The test for less than 1 comes first, so a negative level is never cast to an unsigned
    // number. With 20 levels, 0 and 21 are both refused and 20 passes.
    if (o.recording.empty() && (o.level < 1 || static_cast<size_t>(o.level) > levelCount))
        return fmt::format("--level {} is not a shipped level: levels count from 1 (the first) to {}",
                           o.level, levelCount);
    // NaN compares false with both bounds, so it needs the separate finiteness test.
    if (!std::isfinite(o.at) || o.at < 0.0 || o.at > MAX_SECONDS)
        return fmt::format("--at expects seconds of game time from 0 to {:.0f}, got {}", MAX_SECONDS, o.at);
    // A bare name such as shot.png has an empty parent path; making it absolute first yields the
    // current folder instead.
    const std::filesystem::path folder = std::filesystem::absolute(o.file).parent_path();
    std::error_code code;
    // The error code overload reports a failed lookup as false instead of throwing.
    if (!std::filesystem::is_directory(folder, code))
        return fmt::format("FILE '{}': the folder '{}' does not exist", o.file, folder.string());
    return {};
}

// The frame at the asked time of a recorded run (`bakeline balance --keep-recordings`, `sim --record`).
int ShotOfRecording(const ShotOptions& o, std::vector<content::LevelFile> levels, OffscreenPictures& pictures,
                    Io& io) {
    std::string error;
    const std::optional<Recording> recording = Recording::Read(o.recording, error);
    if (!recording) return Fail(io, error);
    RecordingPlayer player(*recording);
    if (!player.Start(std::move(levels), error)) return Fail(io, o.recording + ": " + error);
    // The player returns how many frames it played, which the closing message reports beside the
    // world's own clock.
    const uint64_t frames = player.PlayUntil(o.at);
    platform::World& world = player.Session().GetWorld();
    if (!pictures.Write(world, o.file, error)) return Fail(io, error);
    const game::GameManager* manager = game::GameManager::Instance(world);
    io.out << fmt::format("wrote {} ({} x {}): {} after {} frames, {:.2f} s of game time, state {}\n", o.file,
                          o.width, o.height, o.recording, frames, world.GetTime().time,
                          manager != nullptr ? game::GameStatusName(manager->State) : "none");
    // The manager may be absent from the scene, which the message above shows as state none; the
    // picture still counts as a success.
    return 0;
}

int RunShot(const ShotOptions& o, Io& io) {
    scene::Levels levels = scene::LoadLevels(scene::LevelsFolder());
    for (const std::string& e : levels.errors)
        io.err << "bakeline shot: " << e << '\n';
    if (levels.files.empty()) return 1;
    // The arguments are checked only after loading, since the highest valid level is the number of
    // files found. This happens before a context is opened or a game is built.
    if (const std::string fault = CheckArguments(o, levels.files.size()); !fault.empty())
        return Fail(io, fault, 2);

    std::string error, warning;
    std::unique_ptr<OffscreenPictures> pictures = OffscreenPictures::Open(o.width, o.height, error, warning);
    if (pictures == nullptr) return Fail(io, "cannot draw without a display here: " + error);
    if (!warning.empty()) io.err << "warning: " << warning << '\n';
    // A recording takes over completely from here: the level files move into it, and the seed and
    // the bot below are not used.
    if (!o.recording.empty()) return ShotOfRecording(o, std::move(levels.files), *pictures, io);

    // A throw-away save that starts on the asked level; the player's own save is never opened.
    SessionSetup setup;
    setup.seed = o.seed;
    setup.store = std::make_unique<platform::MemoryStore>();
    // Players count levels from 1 and the store counts from 0, so --level 3 is saved as 2. It has
    // to be written before the setup, and the store with it, moves into the session.
    setup.store->SetInt(game::LevelManager::INDEX_KEY, o.level - 1);
    GameSession session(std::move(setup));
    session.SetLogSink(LogPrinter(io.err, false));
    const std::vector<std::string> problems = session.Build(scene::MainScene(std::move(levels.files)));
    for (const std::string& p : problems)
        io.err << "bakeline shot: scene: " << p << '\n';
    if (!problems.empty()) return 1;

    platform::World& world = session.GetWorld();
    // There is no window to report a size, so the world is told the picture's size before the
    // first frame.
    world.Input().screenSize = {static_cast<float>(o.width), static_cast<float>(o.height)};
    Autoplay autoplay(session, o.seed);
    // Rounds to the nearest whole frame, since truncating could lose one when the division lands
    // just under a whole number. For example, 0.04 s is 2.4 frames, so 2 are played and the
    // message says 0.03 s. With --at 0 nothing is stepped and the freshly built scene is drawn.
    const auto frames = static_cast<long>(std::llround(o.at / DT));
    for (long frame = 0; frame < frames; ++frame)
        autoplay.Frame(DT);
    if (!pictures->Write(world, o.file, error)) return Fail(io, error);
    const game::GameManager* manager = game::GameManager::Instance(world);
    const std::string& doing = autoplay.Bot().Doing();
    io.out << fmt::format("wrote {} ({} x {}): level {} after {:.2f} s of game time, state {} (bot: {})\n",
                          o.file, o.width, o.height, o.level, static_cast<double>(frames) * DT,
                          manager != nullptr ? game::GameStatusName(manager->State) : "none",
                          doing.empty() ? "waiting" : doing);
    return 0;
}

} // namespace

CommandRun AddShotCommand(CLI::App& app, Io& io) {
    // The options below are bound to these fields by reference and filled in at parse time, after
    // this function has returned. The shared pointer held by the returned function keeps them
    // alive.
    auto options = std::make_shared<ShotOptions>();
    CLI::App* shot = app.add_subcommand(
        "shot", "Draw one frame of a level without a display and write it to a PNG. The game runs "
                "from the start screen on a throw-away save; the bot starts the run and steers.");
    // Not marked as required, because --recording can stand in for it; CheckArguments refuses a
    // call with neither.
    CLI::Option* level =
        shot->add_option("--level", options->level,
                         "The level as players count: 1 is the first, up to the number of shipped levels")
            ->type_name("N");
    shot->add_option("--recording", options->recording,
                     "Play this recording instead of the bot (--at counts from its first frame)")
        ->type_name("FILE")
        ->excludes(level);
    // The range is not checked here but in CheckArguments, which also catches values that are not
    // finite.
    shot->add_option("--at", options->at, "Seconds of game time from the start screen to the picture")
        ->required()
        ->type_name("SECONDS");
    shot->add_option("file", options->file, "The PNG to write")->required()->type_name("FILE");
    shot->add_option("--width", options->width, "Width of the picture in pixels")
        ->check(CLI::Range(16, 8192))
        ->capture_default_str();
    shot->add_option("--height", options->height, "Height of the picture in pixels")
        ->check(CLI::Range(16, 8192))
        ->capture_default_str();
    shot->add_option("--seed", options->seed, "Seed of the game's random draws and of the bot")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    // Holds io by reference, so the streams must outlive the returned function.
    return [options, &io] { return RunShot(*options, io); };
}

} // namespace app
