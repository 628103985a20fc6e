/*
 * Collects one timing per benchmark function while the console report is printed, then judges
 * those timings against fixed goals. ReportRuns must have seen the runs before PrintSummary is
 * called, because the _results map it fills is the summary's sole source. PrintSummary looks
 * results up by name, a prefix such as "Ours_" plus a row's stem, so renaming a benchmark function
 * silently drops its row.
 */
#include "bench/tween/TweenReporter.h"

#include <cstdio>

namespace bench {
namespace {
// The factor that turns a time in the given unit into nanoseconds: 2.5 microseconds times 1e3 is
// 2500 ns.
double NsPer(benchmark::TimeUnit unit) {
    switch (unit) {
    case benchmark::kNanosecond:
        return 1.0;
    case benchmark::kMicrosecond:
        return 1e3;
    case benchmark::kMillisecond:
        return 1e6;
    case benchmark::kSecond:
        return 1e9;
    }
    return 1.0;
}
} // namespace

void TweenReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // With repetitions the medians stand for the runs; without, the single run does.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Other aggregates, such as the mean or the deviation, are dropped here, and so are runs
        // that completed no iteration and have no time to share out.
        if (!median && (run.run_type != Run::RT_Iteration || run.iterations == 0)) continue;
        // Among repetitions a plain run only fills an empty slot, so it can't replace a stored
        // median; a median overwrites whatever is there.
        if (!median && _results.count(run.run_name.function_name) != 0 && run.repetitions > 1) continue;
        Result r;
        const auto items = run.counters.find("items");
        const double perIteration = items != run.counters.end() ? items->second.value : 1.0;
        // An iteration of 128 us with an "items" counter of 64000 gives 128 * 1000 / 64000 = 2 ns
        // per item. Without the counter, the iteration counts as one item.
        r.nsPerItem = run.GetAdjustedRealTime() * NsPer(run.time_unit) / perIteration;
        const auto allocations = run.counters.find("allocs/item");
        if (allocations != run.counters.end()) r.allocationsPerItem = allocations->second.value;
        _results[run.run_name.function_name] = r;
    }
}

const TweenReporter::Result* TweenReporter::Find(const std::string& name) const {
    const auto it = _results.find(name);
    return it == _results.end() ? nullptr : &it->second;
}

bool TweenReporter::PrintSummary() const {
    bool met = true;
    std::printf("\n%-34s %10s %10s %10s %14s %14s\n", "per tween (ns)", "ours", "tweeny", "raw loop",
                "tweeny / ours", "ours / raw");
    struct Row {
        const char* label;
        const char* stem;
        bool advancing;
    };
    const Row rows[] = {
        {"advance 64k float tweens", "Advance_Float", true},
        {"advance 64k move tweens", "Advance_Move", true},
        {"create 64k float tweens", "Create_Float", false},
        {"create 64k move tweens", "Create_Move", false},
    };
    for (const Row& row : rows) {
        const std::string stem = row.stem;
        const Result* ours = Find("Ours_" + stem);
        const Result* peer = Find("Tweeny_" + stem);
        const Result* raw = Find("Raw_" + stem);
        // A row needs all three results; one left out, by a benchmark filter for example, doesn't
        // count as a missed goal.
        if (ours == nullptr || peer == nullptr || raw == nullptr) continue;
        // With ours at 2 ns, tweeny at 8 and raw at 1.6, speedup is 4 and overRaw 1.25, which
        // meets the advancing goals.
        const double speedup = peer->nsPerItem / ours->nsPerItem;
        const double overRaw = ours->nsPerItem / raw->nsPerItem;
        std::printf("%-34s %10.2f %10.2f %10.2f %13.2fx %13.2fx\n", row.label, ours->nsPerItem,
                    peer->nsPerItem, raw->nsPerItem, speedup, overRaw);
        if (row.advancing) {
            met = met && speedup >= 3.0 && overRaw <= 1.5;
        } else {
            std::printf("%-34s ours / tweeny = %.3f (goal <= 0.2); heap allocations per tween: ours %.4f, "
                        "tweeny %.2f\n",
                        "", 1.0 / speedup, ours->allocationsPerItem, peer->allocationsPerItem);
            // A speedup of at least 5 is the printed goal of 0.2 turned over.
            met = met && speedup >= 5.0 && ours->allocationsPerItem == 0.0;
        }
    }
    if (const Result* frame = Find("Ours_SteadyFrame")) {
        std::printf("%-34s %.3f us per frame, %.4f heap allocations per frame (goal 0)\n",
                    "1,000 live tweens, churning", frame->nsPerItem / 1000.0, frame->allocationsPerItem);
        met = met && frame->allocationsPerItem == 0.0;
    }
    std::printf("goals (advance: >= 3x tweeny, <= 1.5x raw; create: <= 1/5 tweeny, no allocations): %s\n",
                met ? "met" : "MISSED");
    return met;
}

} // namespace bench
