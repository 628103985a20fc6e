// A frame of a scene with 1,000 objects of which 50 have per-frame work, against a flat array
// pass doing the same work on the same transforms.
#include "bench/common/AllocationCounter.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

using namespace platform;

namespace {

constexpr int OBJECTS = 1000;
constexpr int WORKERS = 50;
constexpr float DT = 1.0f / 60.0f;

// The per-frame work: move forward and ease sideways toward a point, as the runner and the
// stack do.
void Work(Transform& t, float dt) {
    Vec3 p = t.Position();
    p.z += 5.0f * dt;
    p.x += (1.0f - p.x) * std::min(1.0f, dt * 11.0f);
    t.SetPosition(p);
}

class Worker final : public Component {
public:
    void Update() override { Work(GetTransform(), GetWorld().GetTime().deltaTime); }
};

class Idle final : public Component {};

struct Scene {
    World world{WorldServices::Quiet()};
    std::vector<Transform*> workers;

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

void BM_FlatArrayPass(benchmark::State& state) {
    Scene scene(OBJECTS - WORKERS);
    for (auto _ : state) {
        for (Transform* t : scene.workers)
            Work(*t, DT);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_WorldFrame);
BENCHMARK(BM_WorldFrameWorkersOnly);
BENCHMARK(BM_FlatArrayPass);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            const double t = r.GetAdjustedRealTime();
            if (name == "BM_WorldFrame") _world = t;
            if (name == "BM_WorldFrameWorkersOnly") _workersOnly = t;
            if (name == "BM_FlatArrayPass") _flat = t;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (_world > 0 && _flat > 0 && _workersOnly > 0) {
            std::printf(
                "\nframe with %d objects (%d with per-frame work) / flat array pass: %.2fx (goal <= 1.5x)\n",
                OBJECTS, WORKERS, _world / _flat);
            std::printf(
                "frame with %d objects / frame with only the %d workers: %.2fx (idle objects cost nothing "
                "when this is ~1)\n",
                OBJECTS, WORKERS, _world / _workersOnly);
        }
    }

private:
    double _world = 0, _workersOnly = 0, _flat = 0;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
