// bakeline play: the game in a window on the player's save, the mouse as the finger (the start
// screen's button begins a run, dragging steers). P or Space pauses; Esc or closing the window saves
// and quits.
#include "app/picture/GlfwWindow.h"
#include "app/picture/PictureCommands.h"
#include "app/session/MainSceneBridge.h"
#include "content/PauseSwitch.h"
#include "platform/audio/AudioFacility.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"
#include "platform/ui/UiSystem.h"
#include "render/gl/OffscreenTarget.h"
#include "render/gl/Renderer.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>

namespace app {

namespace {

struct PlayOptions {
    SaveOptions save;
    std::optional<uint64_t> seed;
    int width = 540;
    int height = 960;
    std::optional<int> frames; // smoke tests: quit after this many frames
    std::string screenshot;    // smoke tests: the last frame's picture
};

int Fail(Io& io, const std::string& message, int code = 1) {
    io.err << "bakeline play: " << message << '\n';
    return code;
}

uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The sound follows the window: silent while minimised, held while paused, and started by the
// player's first click where the output waits for one.
void FollowWindow(platform::AudioFacility& audio, GlfwWindow& window, bool paused, bool clicked) {
    if (clicked) audio.OnUserGesture();
    audio.SetHidden(window.Minimised());
    if (paused && !audio.IsPaused()) audio.Pause();
    if (!paused && audio.IsPaused()) audio.Resume();
}

// One frame of the window: its input into the world, a step of the game, the picture.
void PlayFrame(GlfwWindow& window, GameSession& session, render::Renderer& renderer, double& last,
               std::vector<platform::PointerEvent>& events) {
    platform::World& world = session.GetWorld();
    window.PollEvents();
    const bool paused = window.Paused();
    const glm::ivec2 size = window.FramebufferSize();
    world.Input().screenSize = platform::Vec2(size);
    window.TakePointerEvents(events);
    for (const platform::PointerEvent& e : events)
        world.Input().Push(e);
    FollowWindow(world.GetAudio(), window, paused, !events.empty());
    const double now = window.Time();
    content::PauseSwitch* pauseSign = content::PauseSwitch::Instance(world);
    if (pauseSign != nullptr) pauseSign->ShowHeld(paused);
    if (paused) {
        // The game stands still (the finger lifted by the pause reaches it when it plays on); the
        // time away is not played when it does. The run's pause overlay says so.
        last = now;
        world.Ui().LayOut();
        if (window.Minimised()) {
            window.WaitEvents(0.1);
            return;
        }
        renderer.Render(world, size);
        window.WaitEvents(0.05);
        return;
    }
    // A long stall (a dragged window, a debugger) is not played as one huge frame.
    session.Step(std::clamp(now - last, 0.0, 0.1));
    last = now;
    renderer.Render(world, size);
}

int RunPlay(const PlayOptions& o, Io& io) {
    scene::Levels levels = scene::LoadLevels(scene::LevelsFolder());
    for (const std::string& e : levels.errors)
        io.err << "bakeline play: " << e << '\n';
    if (levels.files.empty()) return 1;

    std::string error;
    SessionSetup setup;
    // A player in a window would not see that nothing is saved: a save in use stops the game.
    SaveOptions save = o.save;
    save.stopWhenInUse = true;
    if (!SetupFor(save, o.seed.value_or(ClockSeed()), false, setup, error)) return Fail(io, error);
    setup.audioBackEnd = std::make_unique<platform::OpenAlAudio>();
    GameSession session(std::move(setup));
    if (const platform::AudioFacility& audio = session.GetWorld().GetAudio();
        audio.IsEnabled() && !audio.IsAudible())
        io.err << "bakeline play: no sound device here; the game plays without sound\n";
    session.SetLogSink(LogPrinter(io.err, false));
    const std::vector<std::string> problems = session.Build(scene::MainScene(std::move(levels.files)));
    for (const std::string& p : problems)
        io.err << "bakeline play: scene: " << p << '\n';
    if (!problems.empty()) return 1;

    std::unique_ptr<GlfwWindow> window = GlfwWindow::Open("Bakeline", o.width, o.height, error);
    if (window == nullptr)
        return Fail(io, error + "; 'bakeline sim --autoplay' plays without a display, 'bakeline shot' "
                                "takes pictures without one");
    render::Renderer renderer;
    if (!renderer.Initialize(error)) return Fail(io, error);
    if (!renderer.FontProblem().empty())
        io.err << "warning: " << renderer.FontProblem() << "; drawing without text\n";

    std::vector<platform::PointerEvent> events;
    double last = window->Time();
    const int frames = o.frames.value_or(0);
    for (int frame = 0; !window->ShouldClose() && (frames == 0 || frame < frames); ++frame) {
        PlayFrame(*window, session, renderer, last, events);
        if (!o.screenshot.empty() && frame + 1 == frames) {
            const glm::ivec2 size = window->FramebufferSize();
            if (!render::OffscreenTarget::ReadWindow(size.x, size.y).WritePng(o.screenshot, error))
                return Fail(io, error);
        }
        window->SwapBuffers();
    }
    // Coins still in the air are paid before the save's last write. Every frame already made its
    // writes durable; this covers the writes made outside a frame.
    if (!session.Quit())
        return Fail(io, "the save could not be written: " +
                            std::string(session.GetWorld().GetStore().LastError()));
    return 0;
}

} // namespace

CommandRun AddPlayCommand(CLI::App& app, Io& io) {
    auto options = std::make_shared<PlayOptions>();
    CLI::App* play = app.add_subcommand(
        "play", "Play in a window (540 x 960, resizable): the mouse is the finger, P or Space pauses, "
                "Esc or closing the window saves and quits. Needs a display.");
    options->save.AddTo(*play, true);
    play->add_option("--seed", options->seed, "Seed of the game's random draws (default: from the clock)")
        ->check(CLI::NonNegativeNumber);
    play->add_option("--width", options->width, "Width of the window")
        ->check(CLI::Range(64, 8192))
        ->capture_default_str();
    play->add_option("--height", options->height, "Height of the window")
        ->check(CLI::Range(64, 8192))
        ->capture_default_str();
    // For smoke tests; not part of what a player is offered.
    play->add_option("--frames", options->frames, "Quit after N frames")->group("");
    play->add_option("--screenshot", options->screenshot, "Write the last of --frames to FILE")->group("");
    return [options, &io] {
        // Checked here: CLI11 names no option of a hidden group in its messages.
        if (options->frames && *options->frames < 1)
            return Fail(io, "--frames expects a whole number of frames from 1", 2);
        if (!options->screenshot.empty() && !options->frames)
            return Fail(io, "--screenshot needs --frames (the frame it pictures)", 2);
        return RunPlay(*options, io);
    };
}

} // namespace app
