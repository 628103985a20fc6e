// The small scene in a window: the first click starts the run, dragging with the left button
// steers, Esc or closing the window quits.
//   bakeline_play [--size WxH] [--frames N] [--screenshot FILE]
// --frames quits after N frames and --screenshot writes the last one (smoke tests).
#include "app/desktop/CommandLine.h"
#include "app/desktop/DemoScene.h"
#include "app/desktop/GlfwWindow.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cstdio>

namespace {

int Usage(const std::vector<std::string>& errors) {
    for (const std::string& e : errors)
        std::fprintf(stderr, "bakeline_play: %s\n", e.c_str());
    std::fprintf(stderr, "usage: bakeline_play [--size WxH] [--frames N] [--screenshot FILE]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    app::CommandLine args(argc, argv, {"size", "frames", "screenshot"}, {"help"});
    if (args.Has("help")) return Usage({});
    int width = 540, height = 960;
    args.Size("size", width, height, 64, 8192);
    const int frames = args.Integer("frames", 0, 1, 10000000);
    const std::string screenshot = args.Text("screenshot", "");
    if (!args.Errors().empty()) return Usage(args.Errors());

    std::string error;
    std::unique_ptr<app::GlfwWindow> window = app::GlfwWindow::Open("Bakeline", width, height, error);
    if (window == nullptr) {
        std::fprintf(stderr, "bakeline_play: %s\n", error.c_str());
        return 1;
    }
    render::Renderer renderer;
    if (!renderer.Initialize(error)) {
        std::fprintf(stderr, "bakeline_play: %s\n", error.c_str());
        return 1;
    }
    if (!renderer.FontProblem().empty()) {
        std::fprintf(stderr, "bakeline_play: %s; drawing without text\n", renderer.FontProblem().c_str());
    }

    app::DemoScene demo;
    platform::World& world = demo.World();
    std::vector<platform::PointerEvent> events;
    double last = window->Time();
    for (int frame = 0; !window->ShouldClose() && (frames == 0 || frame < frames); ++frame) {
        window->PollEvents();
        const glm::ivec2 size = window->FramebufferSize();
        world.Input().screenSize = platform::Vec2(size);
        window->TakePointerEvents(events);
        for (const platform::PointerEvent& e : events) {
            if (e.action == platform::PointerAction::Down) demo.Start();
            world.Input().Push(e);
        }
        const double now = window->Time();
        demo.Step(std::clamp(now - last, 0.0, 0.1));
        last = now;
        renderer.Render(world, size);
        const bool lastFrame = frames != 0 && frame + 1 == frames;
        if (lastFrame && !screenshot.empty()) {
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
