// The balance report's runs on threads of one process: runs per second on 1, 2, 4 and 8 threads,
// each against the single thread of the same run (the raw loop: the very jobs one after another),
// as the share of linear scaling reached. Every run is ten levels of a fresh save, its own world.
// The machine may be shared: what it prints is what it measured, load and all. Beside the wall
// clock it prints the processor time the process got: the cores it was given, and the processor
// time per run, which stays where the single thread has it unless the threads get in each
// other's way (locks, shared memory traffic) rather than merely waiting for a core.
#include "app/headless/balance/BalanceRunner.h"
#include "app/session/MainSceneBridge.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

// Enough runs that eight threads each get a few, few enough that the single thread takes seconds.
constexpr int RUNS_PER_PROFILE = 32;

// tools/bench-once.sh only checks that every benchmark still runs: one run of one level then.
bool Quick() {
    const char* quick = std::getenv("BAKELINE_BENCH_QUICK");
    return quick != nullptr && *quick != '\0' && *quick != '0';
}

std::vector<content::LevelFile> Levels() {
    app::scene::Levels levels = app::scene::LoadLevels(app::scene::LevelsFolder());
    for (const std::string& e : levels.errors)
        std::fprintf(stderr, "bench_balance: %s\n", e.c_str());
    return levels.files;
}

app::BalancePlan Plan(size_t levelCount) {
    app::BalancePlan plan;
    plan.profiles = {app::PlayerProfile::Expert(), app::PlayerProfile::Casual(),
                     app::PlayerProfile::Novice()};
    plan.runs = Quick() ? 1 : RUNS_PER_PROFILE;
    if (Quick()) levelCount = std::min<size_t>(levelCount, 1);
    for (size_t i = 1; i <= levelCount; ++i)
        plan.levels.push_back(static_cast<int>(i));
    return plan;
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One benchmark for every thread count, so that each is set against the single thread of the same
// run and nothing is carried between benchmarks.
void BM_BalanceRuns(benchmark::State& state) {
    const std::vector<content::LevelFile> levels = Levels();
    const app::BalancePlan plan = Plan(levels.size());
    const app::BalanceRunner runner(levels, plan);
    for (auto _ : state) {
        double oneRate = 0.0, oneCpu = 0.0, wall = 0.0;
        for (int threads : {1, 2, 4, 8}) {
            const double cpuStart = ProcessCpuSeconds();
            const app::BalanceRunner::Outcome outcome = runner.Run(plan.Jobs(), threads, {});
            const double cpu = ProcessCpuSeconds() - cpuStart;
            if (!outcome.errors.empty()) {
                state.SkipWithError(outcome.errors.front().c_str());
                return;
            }
            wall += outcome.wallSeconds;
            const double rate = static_cast<double>(plan.TotalJobs()) / outcome.wallSeconds;
            const double cpuPerRun = cpu / static_cast<double>(plan.TotalJobs());
            if (threads == 1) {
                oneRate = rate;
                oneCpu = cpuPerRun;
            }
            const double linear = rate / (oneRate * threads);
            const std::string at = std::to_string(threads) + "t_";
            state.counters[at + "runs_per_s"] = rate;
            state.counters[at + "share_of_linear"] = linear;
            state.counters[at + "cores_used"] = cpu / outcome.wallSeconds;
            std::printf(
                "%d thread%s: %zu runs of %zu levels in %.2f s: %.2f runs/s, %.2fx one thread, %.0f %% of "
                "linear (goal >= 80 %%; %u cores here)\n"
                "  the process got %.2f cores; processor time per run %.3f s (%.2fx the single "
                "thread's)\n",
                threads, threads == 1 ? "" : "s", plan.TotalJobs(), plan.levels.size(), outcome.wallSeconds,
                rate, rate / oneRate, linear * 100.0, std::thread::hardware_concurrency(),
                cpu / outcome.wallSeconds, cpuPerRun, cpuPerRun / oneCpu);
            std::fflush(stdout);
        }
        state.SetIterationTime(wall);
    }
}
BENCHMARK(BM_BalanceRuns)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
