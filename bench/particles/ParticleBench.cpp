// Particles:
//   Step/N          N live particles stepped by the world's particle system (four bursts)
//   RawLoop/N       the same integration over plain arrays: the least any particle system must do
//   SteadyFrame     a frame's spawning and stepping with the pools full and bursts ending, for the
//                   heap allocations per frame (the goal is none)
//   DenseFrame/*    the dense level of the renderer's benchmark drawn at 540 x 960, bare and with
//                   2,000 particles in flight (scene and screen): draw calls and CPU time
#include "bench/common/AllocationCounter.h"
#include "platform/particles/ParticleRecipes.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifdef BAKELINE_PARTICLE_FRAMES
#include "bench/render/DenseLevel.h"
#include "render/gl/HeadlessContext.h"
#include "render/gl/OffscreenTarget.h"
#include "render/gl/Renderer.h"
#endif

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr float DRAG = 0.5f;
const platform::Vec3 GRAVITY(0.0f, -9.81f, 0.0f);

// Heap allocations per call of f, over calls made after the timed loop (the benchmark library
// allocates a little around its loop; this counts only what f does).
template <class F>
double AllocationsPer(F&& f, int calls = 200) {
    // The count is read before the scope ends and divided by the calls, so a rare allocation still
    // shows: one in 200 calls gives 0.005.
    bench::AllocationScope allocations;
    for (int i = 0; i < calls; ++i)
        f();
    return static_cast<double>(allocations.Count()) / calls;
}

// Long-lived particles, so that the count stays N while they are stepped.
platform::ParticleRecipe Steady(int count) {
    // Fields not set below keep the values of Crumbs.
    platform::ParticleRecipe r = platform::ParticleRecipes::Crumbs();
    r.count = count;
    r.gravity = GRAVITY;
    r.drag = DRAG;
    r.spinMin = -90.0f;
    r.spinMax = 90.0f;
    // Equal bounds leave no spread. A billion seconds is far beyond what a run steps through, so
    // no particle ends and the load stays constant.
    r.lifetimeMin = r.lifetimeMax = 1e9f;
    return r;
}

// Times the particle system's own step, without the rest of the world's, so that it can be set
// against BM_RawLoop at the same n.
void BM_Step(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    platform::World world(platform::WorldServices::Quiet());
    platform::ParticleSystem& particles = world.Particles();
    particles.Reserve(static_cast<uint32_t>(n), 16);
    // Each burst asks for n / 4 particles, so n must be a multiple of 4: 258 would spawn only 256
    // while the items below are still counted as 258.
    for (int b = 0; b < 4; ++b)
        particles.Spawn(Steady(n / 4), {static_cast<float>(b), 0, 0});
    for (auto _ : state) {
        particles.Step(DT);
        // Makes the compiler assume that all memory is read here, so it cannot drop the step's
        // writes as unused.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(particles.Sample(0));
    state.counters["live"] = particles.LiveCount();
    // Runs 200 more steps on the same particles after the timed loop, so the counting adds nothing
    // to the measured time.
    state.counters["allocs/step"] = AllocationsPer([&] { particles.Step(DT); });
    state.SetItemsProcessed(state.iterations() * n);
}

// The same motion over one array per field: age and end, gravity and drag, spin, order kept.
void BM_RawLoop(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    std::vector<float> px(n), py(n), pz(n), vx(n), vy(n), vz(n), age(n, 0.0f), life(n, 1e9f), angle(n),
        spin(n);
    for (size_t i = 0; i < n; ++i) {
        // Sine and cosine of the index give each particle its own sideways velocity without random
        // numbers, so every run starts from the same data.
        vx[i] = std::sin(static_cast<float>(i));
        vy[i] = 3.0f;
        vz[i] = std::cos(static_cast<float>(i));
        spin[i] = static_cast<float>(i % 7);
    }
    // Under constant gravity one step adds g * dt * dt / 2 to the position and g * dt to the
    // velocity: about -0.00136 and -0.1635 in y at 60 steps per second.
    const platform::Vec3 fall = GRAVITY * (0.5f * DT * DT), boost = GRAVITY * DT;
    size_t live = n;
    for (auto _ : state) {
        // Drag as exponential decay, about 0.9917 per step here. It is computed inside the timed
        // loop so that its cost counts as part of a step.
        const float damping = std::exp(-DRAG * DT);
        // Survivors are packed towards the front in their old order. If particle 2 ends, particle
        // 3 moves to slot 2; write never passes i, so no unread entry is overwritten.
        size_t write = 0;
        for (size_t i = 0; i < live; ++i) {
            const float a = age[i] + DT;
            // With lives of 1e9 this branch is not taken, but the test and the copying it calls
            // for belong to the work being measured.
            if (a >= life[i]) continue;
            age[write] = a;
            life[write] = life[i];
            // Positions must come before velocities: while write equals i, the lines for vx, vy
            // and vz overwrite the old values that are needed here.
            px[write] = px[i] + vx[i] * DT + fall.x;
            py[write] = py[i] + vy[i] * DT + fall.y;
            pz[write] = pz[i] + vz[i] * DT + fall.z;
            vx[write] = (vx[i] + boost.x) * damping;
            vy[write] = (vy[i] + boost.y) * damping;
            vz[write] = (vz[i] + boost.z) * damping;
            angle[write] = angle[i] + spin[i] * DT;
            spin[write] = spin[i];
            ++write;
        }
        // The next step scans only the survivors; entries past write are stale.
        live = write;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(py.data());
    state.counters["live"] = static_cast<double>(live);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

// Both benchmarks need the same sizes, and RatioReporter::Finalize looks the results up by these
// names, such as BM_Step/256. A size added here appears in its table only if added there too.
BENCHMARK(BM_Step)->Arg(256)->Arg(2048)->Arg(16384);
BENCHMARK(BM_RawLoop)->Arg(256)->Arg(2048)->Arg(16384);

// Busy frames with full pools: bursts spawned every frame, the oldest particles giving way.
void BM_SteadyFrame(benchmark::State& state) {
    // The same lambda serves the warm-up, the timed loop and the allocation count, and frame runs
    // on through all three, so the burst pattern is never restarted.
    platform::World world(platform::WorldServices::Quiet());
    platform::ParticleSystem& particles = world.Particles();
    platform::Transform& carrier = world.CreateObject("carrier").GetTransform();
    int frame = 0;
    auto step = [&] {
        // The carrier moves on every frame, so the attached coins are stepped with a transform
        // that really changes.
        carrier.SetPosition({0, 0, static_cast<float>(frame) * 0.1f});
        particles.Spawn(platform::ParticleRecipes::Sparkle(), {0, 1, 0});
        particles.SpawnAttached(platform::ParticleRecipes::Coins(), carrier);
        // The periods overlap: every 30th frame spawns both kinds of confetti on top of the
        // sparkle and coins, which makes it the heaviest frame.
        if (frame % 6 == 0) particles.Spawn(platform::ParticleRecipes::Confetti(), {0, 0, 0});
        if (frame % 30 == 0) particles.Spawn(platform::ParticleRecipes::ScreenConfetti(), {540, 0, 0});
        world.Step(DT);
        ++frame;
    };
    // Four seconds of world time before timing starts, so that first-use growth and the filling of
    // the pools are not measured.
    for (int i = 0; i < 240; ++i)
        step();
    for (auto _ : state)
        step();
    state.counters["live"] = particles.LiveCount();
    // 200 frames span at least 33 confetti and 6 screen confetti bursts, so the average covers the
    // heavy frames too.
    state.counters["allocs/frame"] = AllocationsPer(step);
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);

#ifdef BAKELINE_PARTICLE_FRAMES
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

// The GL objects and the level that the dense frames share. A null renderer is the one sign of
// failed setup, with the reason in problem.
struct Stage {
    // Declared first so that it is destroyed last: the renderer and the target are released while
    // their context still exists.
    std::unique_ptr<render::HeadlessContext> context;
    render::OffscreenTarget target;
    platform::World world{platform::WorldServices::Quiet()};
    std::unique_ptr<render::Renderer> renderer;
    std::string problem;

    Stage() {
        context = render::HeadlessContext::Create(problem);
        if (context == nullptr) return;
        renderer = std::make_unique<render::Renderer>();
        if (!renderer->Initialize(problem) || !target.Create(WIDTH, HEIGHT, 4, problem)) {
            // A renderer without a working target must not be used, so it is dropped and
            // DenseFrame sees the same null as for a missing context.
            renderer.reset();
            return;
        }
        bench::BuildDenseLevel(world);
        world.Input().screenSize = {WIDTH, HEIGHT};
        // The only step of the whole world: DenseFrame renders without stepping it, so each frame
        // draws the same scene.
        world.Step(DT);
    }
};

// Built on the first call, so a run that filters out the dense frames creates no GL context.
Stage& TheStage() {
    static Stage stage;
    return stage;
}

struct Figures {
    int drawCalls = 0;
    int particleDrawCalls = 0;
    int particles = 0;
};
// Carries the draw figures from DenseFrame to RatioReporter::Finalize, keyed by "bare" and
// "particles".
std::map<std::string, Figures>& Recorded() {
    static std::map<std::string, Figures> figures;
    return figures;
}

// Puts 20 bursts of 80 and one of 400 in flight, 2,000 particles in all. Clearing first matters
// because the library may call a benchmark several times, and the bursts would pile up.
void Fill(platform::ParticleSystem& particles) {
    particles.Clear();
    // Bursts along the track in front of the camera and confetti over the screen.
    for (int i = 0; i < 20; ++i) {
        platform::ParticleRecipe r =
            i % 2 == 0 ? platform::ParticleRecipes::Confetti() : platform::ParticleRecipes::Crumbs();
        r.count = 80;
        r.lifetimeMin = r.lifetimeMax = 1e9f;
        // Bursts cycle through x from -2 to 2 and lie 2 apart in z, from 0 to 38.
        particles.Spawn(r, {static_cast<float>(i % 5) - 2.0f, 1.0f, static_cast<float>(i) * 2.0f});
    }
    platform::ParticleRecipe confetti = platform::ParticleRecipes::ScreenConfetti();
    confetti.count = 400;
    confetti.lifetimeMin = confetti.lifetimeMax = 1e9f;
    particles.Spawn(confetti, {WIDTH * 0.5f, HEIGHT * 0.3f, 0});
    // A quarter of a second of motion, so that the bursts have spread out before they are drawn.
    for (int i = 0; i < 15; ++i)
        particles.Step(DT);
}

void DenseFrame(benchmark::State& state, bool withParticles, const char* name) {
    Stage& s = TheStage();
    if (s.renderer == nullptr) {
        state.SkipWithError(("no headless GLES 3 context: " + s.problem).c_str());
        return;
    }
    if (withParticles) {
        Fill(s.world.Particles());
    } else {
        s.world.Particles().Clear();
    }
    s.target.Bind();
    // One frame outside the timing takes the first-use work, and glFinish waits until it is done.
    s.renderer->Render(s.world, {WIDTH, HEIGHT});
    glFinish();
    for (auto _ : state) {
        s.renderer->Render(s.world, {WIDTH, HEIGHT});
        // Waits for the frame to complete, so that commands do not queue up and spill their cost
        // into later iterations.
        glFinish();
    }
    const render::FrameStats& stats = s.renderer->Stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["particles"] = stats.particles;
    // Reading the scene is what allocates if anything does; submitting is the driver's business.
    state.counters["allocs/frame"] = AllocationsPer([&] {
        s.renderer->BuildFrame(s.world, {WIDTH, HEIGHT});
    });
    // A repeated call replaces the entry, so the summary shows the last one.
    Recorded()[name] = {stats.drawCalls, stats.particleDrawCalls, stats.particles};
}

void BM_DenseFrame_bare(benchmark::State& state) {
    DenseFrame(state, false, "bare");
}
void BM_DenseFrame_particles(benchmark::State& state) {
    DenseFrame(state, true, "particles");
}
BENCHMARK(BM_DenseFrame_bare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DenseFrame_particles)->Unit(benchmark::kMicrosecond);
#endif

// Prints runs as the console reporter does and keeps their CPU times and allocation counts by
// name, so that Finalize can compare benchmarks with each other.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Time per iteration in the benchmark's own unit: nanoseconds by default, microseconds
            // where Unit says so. The labels in Finalize rely on this, so changing a Unit means
            // changing them.
            _cpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
            const auto allocations = r.counters.find("allocs/step");
            if (allocations != r.counters.end()) _allocations[r.benchmark_name()] = allocations->second.value;
            const auto frame = r.counters.find("allocs/frame");
            if (frame != r.counters.end()) _allocations[r.benchmark_name()] = frame->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-10s %14s %14s %12s %14s\n", "particles", "ours (ns)", "raw loop (ns)", "ours / raw",
                    "allocs / step");
        for (const char* n : {"256", "2048", "16384"}) {
            const double ours = _cpu[std::string("BM_Step/") + n], raw = _cpu[std::string("BM_RawLoop/") + n];
            // Looking up a benchmark that was filtered out yields 0, so its row is skipped and the
            // division below stays valid.
            if (ours <= 0 || raw <= 0) continue;
            std::printf("%-10s %14.0f %14.0f %11.2fx %14.3f\n", n, ours, raw, ours / raw,
                        _allocations[std::string("BM_Step/") + n]);
        }
        if (_cpu.count("BM_SteadyFrame") != 0) {
            std::printf("busy frame with full pools: %.2f us, %.3f heap allocations per frame (goal 0)\n",
                        _cpu["BM_SteadyFrame"], _allocations["BM_SteadyFrame"]);
        }
#ifdef BAKELINE_PARTICLE_FRAMES
        const Figures bare = Recorded()["bare"], busy = Recorded()["particles"];
        // Both stay 0 unless both dense benchmarks ran and drew something, so the ratio below is
        // printed only when it has both halves.
        if (bare.drawCalls > 0 && busy.drawCalls > 0) {
            std::printf(
                "dense level at %d x %d: %d draw calls bare, %d with %d particles (%d of them for the "
                "particles)\n",
                WIDTH, HEIGHT, bare.drawCalls, busy.drawCalls, busy.particles, busy.particleDrawCalls);
            std::printf("frame CPU time with / without particles: %.2fx; heap allocations per frame built: "
                        "%.3f bare, %.3f with the particles\n",
                        _cpu["BM_DenseFrame_particles"] / _cpu["BM_DenseFrame_bare"],
                        _allocations["BM_DenseFrame_bare"], _allocations["BM_DenseFrame_particles"]);
        }
#endif
    }

private:
    std::map<std::string, double> _cpu;
    std::map<std::string, double> _allocations;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
