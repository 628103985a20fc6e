// A dense level, rendered headless at phone size (540 x 960):
//   BuildFrame           reading the scene and the UI into batches (CPU only)
//   RawSceneLoop         the least any renderer must do: walk the objects, copy matrix and colour
//   Frame/instanced      build and submit a frame, one draw per mesh (what the game runs)
//   Frame/per_object     the same renderer drawing every object with its own call (the peer)
//   Submit/*             the same two into a 16 x 16 target, where the rasteriser has next to
//                        nothing to do, so that the driver's cost per call shows
// Frames end with glFinish so that queued work does not pile up between iterations; the CPU
// column is the submitting thread's time (the software rasteriser works on threads of its own).
#include "DenseLevel.h"
#include "bench/common/AllocationCounter.h"
#include "platform/scene/MeshRenderer.h"
#include "render/gl/HeadlessContext.h"
#include "render/gl/OffscreenTarget.h"
#include "render/gl/Renderer.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

struct Stage {
    std::unique_ptr<render::HeadlessContext> context;
    render::OffscreenTarget target;
    render::OffscreenTarget tiny;
    platform::World world{platform::WorldServices::Quiet()};
    std::unique_ptr<render::Renderer> renderer;
    std::string problem;

    Stage() {
        context = render::HeadlessContext::Create(problem);
        if (context == nullptr) return;
        renderer = std::make_unique<render::Renderer>();
        if (!renderer->Initialize(problem) || !target.Create(WIDTH, HEIGHT, 4, problem) ||
            !tiny.Create(16, 16, 0, problem)) {
            renderer.reset();
            return;
        }
        bench::BuildDenseLevel(world);
        world.Input().screenSize = {WIDTH, HEIGHT};
        world.Step(1.0 / 60.0);
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

struct Figures {
    int drawCalls = 0;
    int instances = 0;
};
std::map<std::string, Figures>& Recorded() {
    static std::map<std::string, Figures> figures;
    return figures;
}

bool Ready(benchmark::State& state) {
    if (TheStage().renderer != nullptr) return true;
    state.SkipWithError(("no headless GLES 3 context: " + TheStage().problem).c_str());
    return false;
}

void BM_BuildFrame(benchmark::State& state) {
    if (!Ready(state)) return;
    Stage& s = TheStage();
    s.renderer->BuildFrame(s.world, {WIDTH, HEIGHT});
    bench::AllocationScope allocations;
    for (auto _ : state) {
        s.renderer->BuildFrame(s.world, {WIDTH, HEIGHT});
        benchmark::DoNotOptimize(s.renderer->Scene().instances.data());
    }
    state.counters["instances"] = static_cast<double>(s.renderer->Scene().instances.size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

// What every renderer has to do at the least: find the drawn objects and copy their placement.
void BM_RawSceneLoop(benchmark::State& state) {
    if (!Ready(state)) return;
    Stage& s = TheStage();
    struct Flat {
        platform::Mat4 model;
        platform::Vec4 color;
    };
    std::vector<Flat> out;
    out.reserve(2048);
    for (auto _ : state) {
        out.clear();
        for (const auto& object : s.world.Objects()) {
            if (!object->ActiveInHierarchy()) continue;
            const platform::MeshRenderer* r = object->GetComponent<platform::MeshRenderer>();
            if (r == nullptr || !r->IsEnabled() || r->materials.empty()) continue;
            out.push_back({object->GetTransform().LocalToWorld(), r->materials.front().color});
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["objects"] = static_cast<double>(out.size());
}

void Frame(benchmark::State& state, bool instancing, const char* name, bool tiny = false) {
    if (!Ready(state)) return;
    Stage& s = TheStage();
    s.renderer->Settings().instancing = instancing;
    (tiny ? s.tiny : s.target).Bind();
    // The scene keeps its phone-sized layout; only the pixels drawn change.
    const glm::ivec2 size = tiny ? glm::ivec2(16, 16) : glm::ivec2(WIDTH, HEIGHT);
    // The software driver compiles shader variants for a new target on first use: warm up.
    s.renderer->Render(s.world, size);
    glFinish();
    for (auto _ : state) {
        s.renderer->Render(s.world, size);
        glFinish();
    }
    const render::FrameStats& stats = s.renderer->Stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    Recorded()[name] = {stats.drawCalls, stats.instances};
    s.renderer->Settings().instancing = true;
}

void BM_Frame_instanced(benchmark::State& state) {
    Frame(state, true, "instanced");
}

void BM_Frame_per_object(benchmark::State& state) {
    Frame(state, false, "per_object");
}

void BM_Submit_instanced(benchmark::State& state) {
    Frame(state, true, "submit_instanced", true);
}

void BM_Submit_per_object(benchmark::State& state) {
    Frame(state, false, "submit_per_object", true);
}

BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSceneLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_instanced)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_per_object)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Submit_instanced)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Submit_per_object)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            _cpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double build = _cpu["BM_BuildFrame"], raw = _cpu["BM_RawSceneLoop"];
        const double instanced = _cpu["BM_Frame_instanced"], perObject = _cpu["BM_Frame_per_object"];
        if (build > 0 && raw > 0) {
            std::printf("\nbuilding a frame / raw scene loop: %.2fx (batching, motions, shadows and UI on "
                        "top of the walk)\n",
                        build / raw);
        }
        if (instanced > 0 && perObject > 0) {
            std::printf("frame at 540 x 960, instanced / one draw per object: %.2fx CPU time\n",
                        instanced / perObject);
        }
        const double submit = _cpu["BM_Submit_instanced"], submitPerObject = _cpu["BM_Submit_per_object"];
        if (submit > 0 && submitPerObject > 0) {
            std::printf("frame at 16 x 16 (submission), instanced / one draw per object: %.2fx CPU time\n",
                        submit / submitPerObject);
        }
        const Figures a = Recorded()["instanced"], b = Recorded()["per_object"];
        if (a.drawCalls > 0) {
            std::printf("draw calls per frame of the dense level (%d instances): %d instanced (target < 60: "
                        "%s), %d one "
                        "per object\n",
                        a.instances, a.drawCalls, a.drawCalls < 60 ? "met" : "MISSED", b.drawCalls);
        }
    }

private:
    std::map<std::string, double> _cpu;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
