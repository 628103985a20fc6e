// A frame of a scene with 1,000 objects of which 50 have per-frame work, against two flat passes
// doing the same work: one on the same transforms (what the frame adds by dispatching the work
// through components), one on plain positions in an array (what the frame and the transforms
// together add to the work itself).
#include "bench/common/AllocationCounter.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

using namespace platform;

namespace {

constexpr int OBJECTS = 1000;
// BM_WorldFrame makes one object in every OBJECTS / WORKERS = 20 a worker, so OBJECTS has to stay
// a multiple of WORKERS for the spacing to come out even.
constexpr int WORKERS = 50;
constexpr float DT = 1.0f / 60.0f;

// The per-frame work: move forward and ease sideways toward a point, as the runner and the
// stack do.
Vec3 Moved(Vec3 p, float dt) {
    p.z += 5.0f * dt;
    // With dt = 1/60 the share is 11/60, about 0.183, so x goes from 0 to 0.183 and then to 0.333.
    // The cap at 1 makes a frame longer than 1/11 s land on x = 1 instead of jumping past it.
    p.x += (1.0f - p.x) * std::min(1.0f, dt * 11.0f);
    return p;
}

// Worker::Update and BM_FlatTransformPass both come through here, so their ratio compares how the
// work is reached and not the work.
void Work(Transform& t, float dt) {
    t.SetPosition(Moved(t.Position(), dt));
}

class Worker final : public Component {
public:
    void Update() override { Work(GetTransform(), GetWorld().GetTime().deltaTime); }
};

class Idle final : public Component {};

struct Scene {
    World world{WorldServices::Quiet()};
    std::vector<Transform*> workers;

    // With 950 idle objects the workers are i = 0, 20, ... 980; with none, all 50 objects are
    // workers. The closing Step runs one frame before anything is measured.
    explicit Scene(int idleObjects) {
        GameObject& root = world.CreateObject("level");
        for (int i = 0; i < WORKERS + idleObjects; ++i) {
            GameObject& o = world.CreateObject("o", &root.GetTransform());
            o.GetTransform().SetLocalPosition({0.0f, 0.0f, static_cast<float>(i)});
            // Spread the workers through the creation order.
            const bool worker = idleObjects == 0 || i % (OBJECTS / WORKERS) == 0;
            if (worker && static_cast<int>(workers.size()) < WORKERS) {
                o.AddComponent<Worker>();
                workers.push_back(&o.GetTransform());
            } else {
                o.AddComponent<Idle>();
            }
        }
        world.Step(DT);
    }
};

void BM_WorldFrame(benchmark::State& state) {
    Scene scene(OBJECTS - WORKERS);
    // These frames run before the scope opens, so allocations made while the world settles stay
    // out of allocs_per_frame.
    for (int i = 0; i < 10; ++i)
        scene.world.Step(DT);
    bench::AllocationScope allocations;
    for (auto _ : state)
        scene.world.Step(DT);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

void BM_WorldFrameWorkersOnly(benchmark::State& state) {
    Scene scene(0);
    for (auto _ : state)
        scene.world.Step(DT);
}

void BM_FlatTransformPass(benchmark::State& state) {
    Scene scene(OBJECTS - WORKERS);
    for (auto _ : state) {
        for (Transform* t : scene.workers)
            Work(*t, DT);
        // Tells the compiler that memory may be read here, so it cannot drop a pass or merge it
        // with the next.
        benchmark::ClobberMemory();
    }
}

void BM_FlatDataPass(benchmark::State& state) {
    std::vector<Vec3> positions;
    // The start values z = 0, 20, ... 980 match the places the workers get in the 1,000-object
    // scene.
    for (int i = 0; i < WORKERS; ++i)
        positions.emplace_back(0.0f, 0.0f, static_cast<float>(i * (OBJECTS / WORKERS)));
    for (auto _ : state) {
        for (Vec3& p : positions)
            p = Moved(p, DT);
        // Handing out the data pointer makes the array visible to ClobberMemory; without it the
        // compiler could treat the writes as unused.
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_WorldFrame);
BENCHMARK(BM_WorldFrameWorkersOnly);
BENCHMARK(BM_FlatTransformPass);
BENCHMARK(BM_FlatDataPass);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            // Time per iteration in the benchmark's own unit. All four benchmarks keep the default
            // unit, so dividing two of these gives a plain ratio: 3,000 over 2,000 prints as
            // 1.50x.
            const double t = r.GetAdjustedRealTime();
            if (name == "BM_WorldFrame") _world = t;
            if (name == "BM_WorldFrameWorkersOnly") _workersOnly = t;
            if (name == "BM_FlatTransformPass") _flat = t;
            if (name == "BM_FlatDataPass") _data = t;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // A name filter that leaves out one of the four keeps its time at 0; the summary is then
        // skipped rather than dividing by zero.
        if (_world > 0 && _flat > 0 && _workersOnly > 0 && _data > 0) {
            std::printf(
                "\nframe with %d objects (%d with per-frame work) / flat pass over the same %d transforms: "
                "%.2fx (the cost of dispatch; goal <= 1.5x)\n",
                OBJECTS, WORKERS, WORKERS, _world / _flat);
            std::printf("frame with %d objects / flat pass over %d plain positions: %.2fx (the frame and the "
                        "transforms over the work itself)\n",
                        OBJECTS, WORKERS, _world / _data);
            std::printf(
                "frame with %d objects / frame with only the %d workers: %.2fx (idle objects cost nothing "
                "when this is ~1)\n",
                OBJECTS, WORKERS, _world / _workersOnly);
        }
    }

private:
    double _world = 0, _workersOnly = 0, _flat = 0, _data = 0;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
