// Renders the dressed small scene without a display and writes the last frame to a PNG.
//   bakeline_shot [--frames N] [--size WxH] [--out FILE] [--fog r,g,b] [--idle]
// The run starts after a third of a second and a pilot steers toward the items, unless --idle.
#include "app/desktop/CommandLine.h"
#include "app/desktop/DemoScene.h"
#include "render/HeadlessContext.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"

#include <cstdio>

namespace {

// Compared with a frame index that counts from 0, so twenty frames are stepped before the start.
// With --frames 20 the last index is 19 and the run never begins.
constexpr int START_FRAME = 20;

// Serves both --help, with an empty list, and bad arguments. Either way the text goes to stderr
// and the exit code is 2; failures while drawing or writing exit with 1.
int Usage(const std::vector<std::string>& errors) {
    for (const std::string& e : errors)
        std::fprintf(stderr, "bakeline_shot: %s\n", e.c_str());
    std::fprintf(stderr,
                 "usage: bakeline_shot [--frames N] [--size WxH] [--out FILE] [--fog r,g,b] [--idle]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    app::CommandLine args(argc, argv, {"frames", "size", "out", "fog"}, {"idle", "help"});
    if (args.Has("help")) return Usage({});
    const int frames = args.Integer("frames", 90, 1, 100000);
    int width = 540, height = 960;
    args.Size("size", width, height, 16, 8192);
    const std::string out = args.Text("out", "bakeline.png");
    const auto fog = args.Color("fog");
    // Asked only after the last option is read, so a fault noted by any of the reads ends the
    // program before a context is made.
    if (!args.Errors().empty()) return Usage(args.Errors());

    std::string error;
    std::unique_ptr<render::HeadlessContext> context = render::HeadlessContext::Create(error);
    if (context == nullptr) {
        std::fprintf(stderr, "bakeline_shot: %s\n", error.c_str());
        return 1;
    }
    // Declared after the context, so on every return path they are destroyed before it.
    render::Renderer renderer;
    render::OffscreenTarget target;
    // The target takes its sample count from the renderer's settings, and is created only if
    // Initialize succeeded.
    if (!renderer.Initialize(error) || !target.Create(width, height, renderer.Settings().samples, error)) {
        std::fprintf(stderr, "bakeline_shot: %s\n", error.c_str());
        return 1;
    }
    // A font problem is not fatal: the picture is still rendered and written.
    if (!renderer.FontProblem().empty()) {
        std::fprintf(stderr, "bakeline_shot: %s; drawing without text\n", renderer.FontProblem().c_str());
    }

    app::DemoScene demo;
    platform::World& world = demo.World();
    world.Input().screenSize = {static_cast<float>(width), static_cast<float>(height)};
    if (fog) demo.SetFog({(*fog)[0], (*fog)[1], (*fog)[2], 1.0f});
    for (int frame = 0; frame < frames; ++frame) {
        // Start comes before the Started test, so the pilot can steer in the same frame. Pilot in
        // turn runs before Step, which then advances the scene with that steering.
        if (!args.Has("idle") && frame == START_FRAME) demo.Start();
        if (demo.Started()) demo.Pilot();
        demo.Step();
        target.Bind();
        renderer.Render(world, {width, height});
    }
    // Read once, after the loop. --frames has a minimum of 1, so at least one frame has been
    // rendered by then.
    const render::PixelBuffer picture = target.Read();
    if (!picture.WritePng(out, error)) {
        std::fprintf(stderr, "bakeline_shot: %s\n", error.c_str());
        return 1;
    }
    const render::FrameStats& stats = renderer.Stats();
    std::printf(
        "wrote %s (%d x %d, %d frames): %d draw calls, %d instances in %d batches, %d shadows, %d UI quads, "
        "%zu triangles; %s\n",
        out.c_str(), width, height, frames, stats.drawCalls, stats.instances, stats.batches, stats.shadows,
        stats.uiQuads, stats.triangles, context->Description().c_str());
    return 0;
}
