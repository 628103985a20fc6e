// The game in a window: the shipped levels on the player's save, the mouse as the finger (the
// start screen's button begins a run, dragging steers), Esc or closing the window saves and quits.
//   bakeline_play [--size WxH] [--frames N] [--screenshot FILE] [--save DIR] [--fresh]
// --frames quits after N frames and --screenshot writes the last one (smoke tests); --fresh plays on
// an empty save that is not kept.
#include "app/desktop/CommandLine.h"
#include "app/desktop/GlfwWindow.h"
#include "app/headless/GameSession.h"
#include "app/headless/SaveLocation.h"
#include "content/LevelLoader.h"
#include "content/MainScene.h"
#include "platform/scene/World.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cstdio>

namespace {

// Returns 2, which sets a wrong command line apart from the 1 that main returns for failures later
// on.
int Usage(const std::vector<std::string>& errors) {
    for (const std::string& e : errors)
        std::fprintf(stderr, "bakeline_play: %s\n", e.c_str());
    std::fprintf(
        stderr,
        "usage: bakeline_play [--size WxH] [--frames N] [--screenshot FILE] [--save DIR] [--fresh]\n");
    return 2;
}

} // namespace

// Everything that can fail without a window, from the arguments to the levels and the scene, is
// done first, so such an error ends the program before a window appears.
int main(int argc, char** argv) {
    app::CommandLine args(argc, argv, {"size", "frames", "screenshot", "save"}, {"help", "fresh"});
    if (args.Has("help")) return Usage({});
    int width = 540, height = 960;
    // The result can be ignored, because a bad size is also recorded in Errors(), checked below
    // after all options have been read.
    args.Size("size", width, height, 64, 8192);
    // 0 stands for no limit; as the lowest accepted value is 1, it only arises when the option is
    // absent.
    const int frames = args.Integer("frames", 0, 1, 10000000);
    const std::string screenshot = args.Text("screenshot", "");
    const std::string saveArg = args.Text("save", "");
    const bool fresh = args.Has("fresh");
    if (!args.Errors().empty()) return Usage(args.Errors());

    const content::LevelSetLoad levels = content::LoadLevelSet(content::ShippedLevelsFolder());
    if (!levels.errors.empty()) {
        for (const std::string& e : levels.errors)
            std::fprintf(stderr, "bakeline_play: %s\n", e.c_str());
        return 1;
    }
    app::SessionSetup setup;
    // With --fresh the setup keeps its default store and no save folder is opened.
    if (!fresh) {
        std::string where;
        const std::filesystem::path folder =
            saveArg.empty()
                ? app::SaveLocation::DefaultDirectory(app::SaveLocation::ProcessEnvironment(), where)
                : std::filesystem::path(saveArg);
        // Having no folder is only a warning: the game still runs, without a store.
        if (folder.empty()) {
            setup.warnings.push_back(where + "; progress will not be saved");
        } else {
            app::SaveLocation::Opening opening = app::SaveLocation::Open(folder);
            setup.store = std::move(opening.store);
            setup.warnings = std::move(opening.warnings);
            setup.analyticsFolder = folder;
        }
    }
    app::GameSession session(std::move(setup));
    const std::vector<std::string> problems =
        session.Build([&](platform::World& w) { return content::BuildMainScene(w, levels.levels); });
    if (!problems.empty()) {
        for (const std::string& p : problems)
            std::fprintf(stderr, "bakeline_play: %s\n", p.c_str());
        return 1;
    }

    std::string error;
    std::unique_ptr<app::GlfwWindow> window = app::GlfwWindow::Open("Bakeline", width, height, error);
    if (window == nullptr) {
        std::fprintf(stderr, "bakeline_play: %s\n", error.c_str());
        return 1;
    }
    // Created after the window, whose graphics context it needs, and destroyed before it, since
    // locals go in reverse order.
    render::Renderer renderer;
    if (!renderer.Initialize(error)) {
        std::fprintf(stderr, "bakeline_play: %s\n", error.c_str());
        return 1;
    }
    // A missing font does not stop the game, unlike a failed Initialize.
    if (!renderer.FontProblem().empty()) {
        std::fprintf(stderr, "bakeline_play: %s; drawing without text\n", renderer.FontProblem().c_str());
    }

    platform::World& world = session.GetWorld();
    std::vector<platform::PointerEvent> events;
    double last = window->Time();
    for (int frame = 0; !window->ShouldClose() && (frames == 0 || frame < frames); ++frame) {
        window->PollEvents();
        const glm::ivec2 size = window->FramebufferSize();
        // Refreshed each frame before the events are pushed, so that a resized window is known
        // when the step handles them.
        world.Input().screenSize = platform::Vec2(size);
        window->TakePointerEvents(events);
        for (const platform::PointerEvent& e : events)
            world.Input().Push(e);
        const double now = window->Time();
        // Caps the step at 0.1 s: after a stall of half a second the game moves on by 0.1 s
        // instead of leaping ahead.
        session.Step(std::clamp(now - last, 0.0, 0.1));
        last = now;
        renderer.Render(world, size);
        // Frames count from 0, so with --frames 3 the last is frame 2.
        const bool lastFrame = frames != 0 && frame + 1 == frames;
        if (lastFrame && !screenshot.empty()) {
            // Read before SwapBuffers, since the back buffer's content is undefined after a swap.
            const render::PixelBuffer picture = render::OffscreenTarget::ReadWindow(size.x, size.y);
            if (!picture.WritePng(screenshot, error)) {
                std::fprintf(stderr, "bakeline_play: %s\n", error.c_str());
                return 1;
            }
        }
        window->SwapBuffers();
    }
    return 0;
}
