// The contact pass of the physics against two peers' broad phases on the corridor workload.
//
//   bench_physics [benchmark flags]
//       every implementation on every workload, each first checked against the brute-force
//       oracle over 300 steps (a mismatch fails the run), then timed (the median of 5
//       repetitions of at least 0.2 s, the repetitions of all of them in random order); a
//       summary at the end.
//   bench_physics --callgrind=IMPLEMENTATION,N,M [--steps=K]
//       one implementation on W(N, M): the 300 checked steps, then K more (default 1000) inside
//       CallgrindMeasuredSteps, so that
//         valgrind --tool=callgrind --toggle-collect='*CallgrindMeasuredSteps*'
//             bench_physics --callgrind=ours-world,64,256 --steps=1000
//       collects exactly those K steps (instructions per step = Ir / K). The normal run does this
//       itself at W(64,256) when valgrind is installed, unless given --instructions=0.
// Implementations: ours-world, ours-flat, box2d-query, bullet-dbvt.
#include "bench/common/AllocationCounter.h"
#include "bench/physics/Box2dPass.h"
#include "bench/physics/BulletPass.h"
#include "bench/physics/FlatPass.h"
#include "bench/physics/InstructionCounter.h"
#include "bench/physics/Oracle.h"
#include "bench/physics/SummaryReporter.h"
#include "bench/physics/Workload.h"
#include "bench/physics/WorldPass.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {
namespace {

constexpr int CHECKED_STEPS = 300;
constexpr int INSTRUCTION_STEPS = 1000;
// The machine is shared: each figure is the median of a few short repetitions, so that a burst of
// load elsewhere moves it less than it would move one long run.
constexpr int REPETITIONS = 5;
constexpr double MIN_TIME = 0.2;
const std::vector<std::string> PASSES = {"ours-world", "ours-flat", "box2d-query", "bullet-dbvt"};

std::unique_ptr<ContactPass> MakePass(const std::string& name, const Workload& workload) {
    if (name == "ours-world") return std::make_unique<WorldPass>(workload);
    if (name == "ours-flat") return std::make_unique<FlatPass>(workload);
    if (name == "box2d-query") return std::make_unique<Box2dPass>(workload);
    if (name == "bullet-dbvt") return std::make_unique<BulletPass>(workload);
    return nullptr;
}

// A workload with its oracle counts, computed on first use and shared by every implementation.
struct Case {
    Workload workload;
    std::optional<std::vector<uint32_t>> oracle;

    const std::vector<uint32_t>& Oracle() {
        if (!oracle) oracle = BruteForcePairCounts(workload, CHECKED_STEPS);
        return *oracle;
    }
};

// Runs the checked steps; empty when every step's pair count equals the oracle's.
std::string Check(ContactPass& pass, Case& c, const std::string& name) {
    const std::vector<uint32_t>& expected = c.Oracle();
    for (int s = 0; s < CHECKED_STEPS; ++s) {
        const size_t got = pass.Step();
        if (got != expected[static_cast<size_t>(s)]) {
            return fmt::format("pair count mismatch: {} on {} at step {}: {} pairs, the oracle has {}", name,
                               c.workload.Name(), s + 1, got, expected[static_cast<size_t>(s)]);
        }
        if (!pass.Fault().empty())
            return fmt::format("{} on {} at step {}: {}", name, c.workload.Name(), s + 1, pass.Fault());
    }
    return {};
}

// One registered benchmark's implementation, built and checked on the first call and kept for
// the library's later calls.
struct Slot {
    std::string pass;
    Case* c = nullptr;
    std::unique_ptr<ContactPass> instance;
    std::string error;
};

void Measure(benchmark::State& state, Slot& slot) {
    if (!slot.instance && slot.error.empty()) {
        slot.instance = MakePass(slot.pass, slot.c->workload);
        slot.error = Check(*slot.instance, *slot.c, slot.pass);
        if (!slot.error.empty()) std::fprintf(stderr, "\n*** %s ***\n\n", slot.error.c_str());
    }
    if (!slot.error.empty()) {
        state.SkipWithError(slot.error.c_str());
        return;
    }
    size_t pairs = 0;
    int64_t steps = 0;
    const AllocationScope allocations;
    for (auto _ : state) {
        pairs += slot.instance->Step();
        ++steps;
    }
    const double n = static_cast<double>(std::max<int64_t>(steps, 1));
    state.counters["allocs/step"] = static_cast<double>(allocations.Count()) / n;
    state.counters["pairs/step"] = static_cast<double>(pairs) / n;
}

__attribute__((noinline)) size_t CallgrindMeasuredSteps(ContactPass& pass, int steps) {
    size_t pairs = 0;
    for (int i = 0; i < steps; ++i)
        pairs += pass.Step();
    return pairs;
}

// Parses "--callgrind=IMPLEMENTATION,N,M"; nullopt when the argument is something else.
struct CallgrindRun {
    std::string pass;
    int movers = 0;
    int triggers = 0;
};
std::optional<CallgrindRun> ParseCallgrind(const char* arg) {
    constexpr const char* FLAG = "--callgrind=";
    if (std::strncmp(arg, FLAG, std::strlen(FLAG)) != 0) return std::nullopt;
    const std::string value = arg + std::strlen(FLAG);
    const size_t a = value.find(',');
    const size_t b = a == std::string::npos ? a : value.find(',', a + 1);
    CallgrindRun run;
    if (b == std::string::npos) return run; // pass left empty: malformed
    run.pass = value.substr(0, a);
    run.movers = std::atoi(value.substr(a + 1, b - a - 1).c_str());
    run.triggers = std::atoi(value.substr(b + 1).c_str());
    return run;
}

int RunUnderCallgrind(const CallgrindRun& run, int steps) {
    if (run.movers <= 0 || run.triggers <= 0 || steps <= 0 ||
        std::find(PASSES.begin(), PASSES.end(), run.pass) == PASSES.end()) {
        std::fprintf(stderr,
                     "--callgrind=IMPLEMENTATION,N,M expects one of ours-world, ours-flat, box2d-query, "
                     "bullet-dbvt and two positive counts, and --steps a positive count\n");
        return 2;
    }
    Case c{Workload(run.movers, run.triggers), std::nullopt};
    std::unique_ptr<ContactPass> pass = MakePass(run.pass, c.workload);
    const std::string error = Check(*pass, c, run.pass);
    if (!error.empty()) {
        std::fprintf(stderr, "*** %s ***\n", error.c_str());
        return 1;
    }
    const size_t pairs = CallgrindMeasuredSteps(*pass, steps);
    fmt::print("{} on {}: {} checked steps, then {} measured steps ({:.1f} pairs per step)\n", run.pass,
               c.workload.Name(), CHECKED_STEPS, steps, static_cast<double>(pairs) / steps);
    return 0;
}

// The implementations counted in instructions, on the workload the goal names.
SummaryReporter::Instructions CountInstructions() {
    SummaryReporter::Instructions counted;
    if (!InstructionCounter::Available()) {
        counted.missing = "valgrind is not installed; count by hand with\n    " +
                          InstructionCounter::Command("<implementation>", 64, 256, INSTRUCTION_STEPS);
        return counted;
    }
    fmt::print("\ncounting instructions under callgrind...\n");
    for (const std::string pass : {"ours-world", "ours-flat", "box2d-query"}) {
        std::string why;
        const std::optional<double> perStep =
            InstructionCounter::PerStep(pass, 64, 256, INSTRUCTION_STEPS, why);
        if (!perStep) {
            counted.missing = pass + ": " + why;
            counted.perStep.clear();
            return counted;
        }
        counted.perStep[pass] = *perStep;
    }
    return counted;
}

int Main(int argc, char** argv) {
    std::optional<CallgrindRun> callgrind;
    int steps = INSTRUCTION_STEPS;
    bool instructions = true;
    // Repetitions in random order over all the benchmarks, so that a burst of load elsewhere
    // falls on a few repetitions of many of them rather than on all of one (a flag given on the
    // command line comes later and wins).
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> rest = {argv[0], interleave};
    for (int i = 1; i < argc; ++i) {
        if (auto run = ParseCallgrind(argv[i])) {
            callgrind = run;
        } else if (std::strncmp(argv[i], "--steps=", 8) == 0) {
            steps = std::atoi(argv[i] + 8);
        } else if (std::strcmp(argv[i], "--instructions=0") == 0) {
            instructions = false;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (callgrind) return RunUnderCallgrind(*callgrind, steps);

    std::vector<std::unique_ptr<Case>> cases;
    for (auto [n, m] :
         std::vector<std::pair<int, int>>{{64, 256}, {1024, 1024}, {8192, 8192}, {1024, 4096}, {1024, 16384}})
        cases.push_back(std::make_unique<Case>(Case{Workload(n, m), std::nullopt}));
    std::vector<std::unique_ptr<Slot>> slots;
    std::vector<std::string> workloads;
    for (const auto& c : cases) {
        workloads.push_back(c->workload.Name());
        for (const std::string& pass : PASSES) {
            slots.push_back(std::make_unique<Slot>(Slot{pass, c.get(), nullptr, {}}));
            Slot* slot = slots.back().get();
            benchmark::RegisterBenchmark((c->workload.Name() + "/" + pass).c_str(),
                                         [slot](benchmark::State& state) { Measure(state, *slot); })
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(MIN_TIME)
                ->Repetitions(REPETITIONS)
                ->ReportAggregatesOnly(true);
        }
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 2;
    SummaryReporter reporter(isatty(fileno(stdout)) != 0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (instructions) {
        reporter.SetInstructions(CountInstructions());
    } else {
        reporter.SetInstructions({{}, "skipped (--instructions=0)"});
    }
    return reporter.PrintSummary(workloads, PASSES) ? 0 : 1;
}

} // namespace
} // namespace bench

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
