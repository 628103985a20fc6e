// The balance report's runs on threads of one process: runs per second on 1, 2, 4 and 8 threads,
// each against the single thread of the same run (the raw loop: the very jobs one after another),
// as the share of linear scaling reached. Every run is ten levels of a fresh save, its own world.
// The machine may be shared: what it prints is what it measured, load and all. Beside the wall
// clock it prints the processor time the process got: the cores it was given, and the processor
// time per run, which stays where the single thread has it unless the threads get in each
// other's way (locks, shared memory traffic) rather than merely waiting for a core.
#include "app/headless/BalanceRunner.h"
#include "app/headless/MainSceneBridge.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

// Enough runs that eight threads each get a few, few enough that the single thread takes seconds.
constexpr int RUNS_PER_PROFILE = 16;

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
    plan.runs = RUNS_PER_PROFILE;
    for (size_t i = 1; i <= levelCount; ++i)
        plan.levels.push_back(static_cast<int>(i));
    return plan;
}

double g_singleThreadRate = 0.0; // runs per second of the 1-thread case, measured first
double g_singleThreadCpu = 0.0;  // processor seconds per run of the 1-thread case

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_BalanceRuns(benchmark::State& state) {
    const std::vector<content::LevelFile> levels = Levels();
    const app::BalancePlan plan = Plan(levels.size());
    const app::BalanceRunner runner(levels, plan);
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const double cpuStart = ProcessCpuSeconds();
        const app::BalanceRunner::Outcome outcome = runner.Run(plan.Jobs(), threads, {});
        const double cpu = ProcessCpuSeconds() - cpuStart;
        if (!outcome.errors.empty()) {
            state.SkipWithError(outcome.errors.front().c_str());
            return;
        }
        state.SetIterationTime(outcome.wallSeconds);
        const double rate = static_cast<double>(plan.TotalJobs()) / outcome.wallSeconds;
        const double cpuPerRun = cpu / static_cast<double>(plan.TotalJobs());
        if (threads == 1) {
            g_singleThreadRate = rate;
            g_singleThreadCpu = cpuPerRun;
        }
        const double linear = g_singleThreadRate > 0.0 ? rate / (g_singleThreadRate * threads) : 0.0;
        state.counters["runs_per_s"] = rate;
        state.counters["speedup"] = g_singleThreadRate > 0.0 ? rate / g_singleThreadRate : 0.0;
        state.counters["share_of_linear"] = linear;
        state.counters["cores_used"] = cpu / outcome.wallSeconds;
        state.counters["cpu_per_run_vs_one_thread"] =
            g_singleThreadCpu > 0.0 ? cpuPerRun / g_singleThreadCpu : 0.0;
        std::printf(
            "%d thread%s: %zu runs of %zu levels in %.2f s: %.2f runs/s, %.2fx one thread, %.0f %% of "
            "linear (goal >= 80 %%; %u cores here)\n",
            threads, threads == 1 ? "" : "s", plan.TotalJobs(), plan.levels.size(), outcome.wallSeconds, rate,
            g_singleThreadRate > 0.0 ? rate / g_singleThreadRate : 0.0, linear * 100.0,
            std::thread::hardware_concurrency());
        std::fflush(stdout);
    }
}
BENCHMARK(BM_BalanceRuns)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
