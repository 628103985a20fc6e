#include "bench/physics/SummaryReporter.h"

#include <algorithm>
#include <fmt/format.h>

namespace bench {

namespace {

constexpr const char* OURS = "ours-world";

double ToMicros(double value, benchmark::TimeUnit unit) {
    switch (unit) {
    case benchmark::kNanosecond:
        return value / 1e3;
    case benchmark::kMicrosecond:
        return value;
    case benchmark::kMillisecond:
        return value * 1e3;
    case benchmark::kSecond:
        return value * 1e6;
    }
    return value;
}

} // namespace

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const std::string name = run.benchmark_name();
        const size_t slash = name.find('/');
        if (slash == std::string::npos) continue;
        Result& r = _results[name.substr(0, slash)][name.substr(slash + 1)];
        if (run.error_occurred) {
            r.error = run.error_message;
            continue;
        }
        r.microsPerStep = ToMicros(run.GetAdjustedRealTime(), run.time_unit);
        const auto counter = [&](const char* key) {
            const auto it = run.counters.find(key);
            return it != run.counters.end() ? it->second.value : 0.0;
        };
        r.allocationsPerStep = counter("allocs/step");
        r.pairsPerStep = counter("pairs/step");
    }
}

const SummaryReporter::Result* SummaryReporter::Find(const std::string& workload,
                                                     const std::string& pass) const {
    const auto w = _results.find(workload);
    if (w == _results.end()) return nullptr;
    const auto p = w->second.find(pass);
    return p != w->second.end() ? &p->second : nullptr;
}

bool SummaryReporter::PrintSummary(const std::vector<std::string>& workloads,
                                   const std::vector<std::string>& passes) const {
    PrintTimes(workloads, passes);
    PrintAllocations(workloads, passes);
    PrintGrowth(passes);
    PrintGoals();
    bool ok = true;
    for (const auto& [workload, byPass] : _results) {
        for (const auto& [pass, result] : byPass) {
            if (result.error.empty()) continue;
            fmt::print("FAILED {} on {}: {}\n", pass, workload, result.error);
            ok = false;
        }
    }
    return ok;
}

void SummaryReporter::PrintTimes(const std::vector<std::string>& workloads,
                                 const std::vector<std::string>& passes) const {
    fmt::print(
        "\nContact pass, microseconds per step (pair counts of 300 steps checked against the "
        "brute-force oracle first);\na ratio is the peer's time over ours (above 1: ours is faster)\n");
    fmt::print("{:<14}{:>11}", "workload", "pairs/step");
    for (const std::string& p : passes)
        fmt::print("{:>14}", p);
    for (const std::string& p : passes)
        if (p != OURS) fmt::print("{:>27}", p + " : " + OURS);
    fmt::print("\n");
    for (const std::string& w : workloads) {
        const Result* ours = Find(w, OURS);
        double pairs = 0.0;
        for (const std::string& p : passes)
            if (const Result* r = Find(w, p)) pairs = std::max(pairs, r->pairsPerStep);
        fmt::print("{:<14}{:>11.0f}", w, pairs);
        for (const std::string& p : passes) {
            const Result* r = Find(w, p);
            if (r == nullptr || !r->error.empty()) {
                fmt::print("{:>14}", r == nullptr ? "-" : "FAILED");
            } else {
                fmt::print("{:>14.2f}", r->microsPerStep);
            }
        }
        for (const std::string& p : passes) {
            if (p == OURS) continue;
            const Result* r = Find(w, p);
            const bool known = r != nullptr && ours != nullptr && r->error.empty() && ours->error.empty() &&
                               ours->microsPerStep > 0.0;
            if (known) {
                fmt::print("{:>26.2f}x", r->microsPerStep / ours->microsPerStep);
            } else {
                fmt::print("{:>27}", "-");
            }
        }
        fmt::print("\n");
    }
}

void SummaryReporter::PrintAllocations(const std::vector<std::string>& workloads,
                                       const std::vector<std::string>& passes) const {
    fmt::print("\nHeap allocations per step after the first (goal 0)\n{:<14}", "workload");
    for (const std::string& p : passes)
        fmt::print("{:>14}", p);
    fmt::print("\n");
    for (const std::string& w : workloads) {
        fmt::print("{:<14}", w);
        for (const std::string& p : passes) {
            const Result* r = Find(w, p);
            if (r == nullptr || !r->error.empty()) {
                fmt::print("{:>14}", "-");
            } else {
                fmt::print("{:>14.3f}", r->allocationsPerStep);
            }
        }
        fmt::print("\n");
    }
}

void SummaryReporter::PrintGrowth(const std::vector<std::string>& passes) const {
    const std::vector<int> triggers = {1024, 4096, 16384};
    fmt::print("\nGrowth with M at N = 1024: time per step relative to M = 1024\n{:<14}", "M");
    for (const std::string& p : passes)
        fmt::print("{:>14}", p);
    fmt::print("\n");
    for (int m : triggers) {
        fmt::print("{:<14}", m);
        for (const std::string& p : passes) {
            const Result* base = Find("W(1024,1024)", p);
            const Result* r = Find(fmt::format("W(1024,{})", m), p);
            if (base == nullptr || r == nullptr || base->microsPerStep <= 0.0 || !r->error.empty()) {
                fmt::print("{:>14}", "-");
            } else {
                fmt::print("{:>13.2f}x", r->microsPerStep / base->microsPerStep);
            }
        }
        fmt::print("\n");
    }
}

void SummaryReporter::PrintGoals() const {
    const Result* ours = Find("W(1024,1024)", OURS);
    const Result* bullet = Find("W(1024,1024)", "bullet-dbvt");
    fmt::print("\nGoal: at W(1024,1024) at least 4x faster than bullet-dbvt: ");
    if (ours == nullptr || bullet == nullptr || ours->microsPerStep <= 0.0) {
        fmt::print("not measured\n");
    } else {
        const double ratio = bullet->microsPerStep / ours->microsPerStep;
        fmt::print("{:.2f}x, {}\n", ratio, ratio >= 4.0 ? "met" : "NOT MET");
    }
    fmt::print(
        "Goal: at W(64,256) at most box2d-tree's instructions per step; measure each with\n"
        "  valgrind --tool=callgrind --toggle-collect='*CallgrindMeasuredSteps*' \\\n"
        "    bench_physics --callgrind=<ours-world|ours-flat|box2d-tree|bullet-dbvt>,64,256 --steps=1000\n"
        "  and divide the instructions collected (Ir) by the steps\n");
}

} // namespace bench
