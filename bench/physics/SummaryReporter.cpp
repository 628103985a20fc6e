/*
 * Gathers benchmark results by workload and implementation while the console report goes on as
 * usual, then turns them into comparison tables and verdicts on a set of goals. ReportRuns fills
 * the map of results and the print methods only read it, so PrintSummary belongs after the last
 * run, and after SetInstructions if instruction counts are to appear. A missing entry and an entry
 * with an error are both kept out of the ratios: the tables print a dash or FAILED for them, and
 * the helpers that compute ratios for the goals return 0 to mean not measured.
 */
#include "bench/physics/SummaryReporter.h"

#include <algorithm>
#include <fmt/format.h>

namespace bench {

namespace {

// Must equal the part of the benchmark name after the slash, character for character, since it
// serves as a map key and is compared with the pass names.
constexpr const char* OURS = "ours-world";

// Brings times reported in different units to one scale, so that they can be divided by each
// other: 2500 ns and 0.0025 ms both become 2.5. The return after the switch passes through a value
// outside the four units.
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

// Keeps the normal console output by calling the base class first, then files each run under its
// workload and pass. Single repetitions are stored too, each overwriting the numbers of the one
// before, so the median reported last is what remains, and a benchmark without repetitions still
// has its one result.
void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // With --benchmark_repetitions, the median of the repetitions (reported after them) is
        // what the summary keeps; the other aggregates are left out.
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
        // The function name leaves out suffixes such as the repetition count, which would
        // otherwise end up in the pass key.
        const std::string& name = run.run_name.function_name;
        const size_t slash = name.find('/');
        // Splits at the first slash: "W(64,256)/ours-flat" gives workload "W(64,256)" and pass
        // "ours-flat". A benchmark without a slash shows in the console report but not in the
        // summary.
        if (slash == std::string::npos) continue;
        Result& r = _results[name.substr(0, slash)][name.substr(slash + 1)];
        // The entry already exists at this point, so the failure is found later by PrintSummary.
        // Nothing clears the error again: one failed repetition marks the pair as failed even if
        // later runs succeed.
        if (run.error_occurred) {
            r.error = run.error_message;
            continue;
        }
        r.microsPerStep = ToMicros(run.GetAdjustedRealTime(), run.time_unit);
        // A counter that the benchmark did not set reads as 0.
        const auto counter = [&](const char* key) {
            const auto it = run.counters.find(key);
            return it != run.counters.end() ? it->second.value : 0.0;
        };
        r.allocationsPerStep = counter("allocs/step");
        r.pairsPerStep = counter("pairs/step");
    }
}

// Looks up without inserting, so asking for a pair that never ran leaves no empty entry behind. A
// non-null result may still carry an error, which callers have to check before using its numbers.
const SummaryReporter::Result* SummaryReporter::Find(const std::string& workload,
                                                     const std::string& pass) const {
    const auto w = _results.find(workload);
    if (w == _results.end()) return nullptr;
    const auto p = w->second.find(pass);
    return p != w->second.end() ? &p->second : nullptr;
}

bool SummaryReporter::PrintSummary(const std::vector<std::string>& workloads,
                                   const std::vector<std::string>& passes) const {
    fmt::print("\nImplementations\n"
               "  ours-world   the physics as the game runs it: game objects, transforms moved each step, "
               "notices delivered\n"
               "  ours-flat    its broad phase alone on flat boxes: the movers swept, the triggers in the "
               "static index\n"
               "  box2d-query  Box2D 2.4: one query per mover of a dynamic tree of the triggers, the only "
               "tree it keeps\n"
               "               (a tree of the movers would be kept up to date for queries the workload "
               "never makes)\n"
               "  bullet-dbvt  Bullet 3's btDbvtBroadphase: both sets in trees, the pair cache updated each "
               "step\n");
    PrintTimes(workloads, passes);
    PrintAllocations(workloads, passes);
    PrintGrowth(passes);
    PrintInstructions();
    PrintGoals(workloads);
    bool ok = true;
    // Goes through everything recorded rather than the lists passed in, so a failure in a workload
    // or pass that no table shows still makes the result false.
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
        "\nContact pass, microseconds per step, the median of the repetitions (pair counts of 300 steps "
        "checked against the\nbrute-force oracle first); a ratio is the peer's time over ours (above 1: "
        "ours is faster)\n");
    // Column widths here have to match the rows below: 14 and 11, then 14 per pass and 27 per
    // ratio, where a ratio is 26 characters plus the "x".
    fmt::print("{:<14}{:>11}", "workload", "pairs/step");
    for (const std::string& p : passes)
        fmt::print("{:>14}", p);
    for (const std::string& p : passes)
        if (p != OURS) fmt::print("{:>27}", p + " : " + OURS);
    fmt::print("\n");
    for (const std::string& w : workloads) {
        const Result* ours = Find(w, OURS);
        // Takes the largest count among the passes, because a failed or missing one contributes 0
        // and would otherwise hide the count the others measured.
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
            // A ratio needs both sides present and free of errors, and a time of ours above zero
            // to divide by. With ours at 20 and the peer at 50 microseconds it prints 2.50x.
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
            // Failures show as a plain dash here; the times table is the one that tells FAILED
            // from not run.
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
    // These sizes are fixed, not taken from the workloads passed to PrintSummary; a size that was
    // not run gives a row of dashes.
    const std::vector<int> triggers = {1024, 4096, 16384};
    fmt::print("\nGrowth with M at N = 1024: time per step relative to M = 1024\n{:<14}", "M");
    for (const std::string& p : passes)
        fmt::print("{:>14}", p);
    fmt::print("\n");
    for (int m : triggers) {
        fmt::print("{:<14}", m);
        for (const std::string& p : passes) {
            const Result* base = Find("W(1024,1024)", p);
            // The key has to be spelled exactly as Workload::Name formats it, without a space
            // after the comma.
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

// The ratio behind the growth goal: 10 microseconds at M = 1024 and 12.5 at 16384 give 1.25. Since
// a real ratio of positive times is above 0, PrintGoals can take 0 as the sign that either end is
// missing or failed.
double SummaryReporter::Growth(const std::string& pass) const {
    const Result* base = Find("W(1024,1024)", pass);
    const Result* r = Find("W(1024,16384)", pass);
    if (base == nullptr || r == nullptr || base->microsPerStep <= 0.0 || !base->error.empty() ||
        !r->error.empty())
        return 0.0;
    return r->microsPerStep / base->microsPerStep;
}

void SummaryReporter::PrintInstructions() const {
    fmt::print("\nInstructions per step at W(64,256), counted by callgrind over 1000 steps\n");
    // A reason for missing counts takes precedence: when it is set, counts that may be present are
    // not printed.
    if (!_instructions.missing.empty()) {
        fmt::print("  not counted: {}\n", _instructions.missing);
        return;
    }
    for (const auto& [pass, count] : _instructions.perStep)
        fmt::print("  {:<14}{:>10.0f}\n", pass, count);
}

namespace {

const char* Verdict(bool met) {
    return met ? "met" : "NOT MET";
}

} // namespace

void SummaryReporter::PrintGoals(const std::vector<std::string>& workloads) const {
    fmt::print("\nGoals\n");
    const double growth = Growth(OURS);
    if (growth > 0.0) {
        // The verdict uses the unrounded ratio, so 1.304 prints as 1.30x and is still NOT MET.
        fmt::print("  growth of ours-world from M = 1024 to 16384 at N = 1024 at most 1.30x: {:.2f}x, {}\n",
                   growth, Verdict(growth <= 1.3));
    } else {
        fmt::print("  growth of ours-world from M = 1024 to 16384 at N = 1024: not measured\n");
    }

    const auto ours = _instructions.perStep.find(OURS);
    const auto box2d = _instructions.perStep.find("box2d-query");
    // Both counts are needed; with either one absent the goal is reported as not counted instead
    // of being judged.
    if (ours != _instructions.perStep.end() && box2d != _instructions.perStep.end()) {
        fmt::print("  at W(64,256) at most box2d-query's instructions (its trigger query alone): "
                   "{:.0f} against {:.0f} ({:.2f}x), {}\n",
                   ours->second, box2d->second, ours->second / box2d->second,
                   Verdict(ours->second <= box2d->second));
    } else {
        fmt::print("  at W(64,256) at most box2d-query's instructions: not counted\n");
    }

    // How many times faster ours is than the peer on one workload, or 0 when either side is
    // missing or failed.
    const auto faster = [&](const std::string& workload, const std::string& peer) {
        const Result* o = Find(workload, OURS);
        const Result* p = Find(workload, peer);
        if (o == nullptr || p == nullptr || !o->error.empty() || !p->error.empty() || o->microsPerStep <= 0.0)
            return 0.0;
        return p->microsPerStep / o->microsPerStep;
    };
    const double overBox2d = faster("W(1024,16384)", "box2d-query");
    const double overBullet = faster("W(1024,16384)", "bullet-dbvt");
    // The two peers share one line, so if one of them was not measured neither ratio is printed.
    if (overBox2d > 0.0 && overBullet > 0.0) {
        fmt::print("  at W(1024,16384) faster than box2d-query: {:.2f}x, {}; at least 8x faster than "
                   "bullet-dbvt: {:.2f}x, {}\n",
                   overBox2d, Verdict(overBox2d > 1.0), overBullet, Verdict(overBullet >= 8.0));
    } else {
        fmt::print("  at W(1024,16384) against box2d-query and bullet-dbvt: not measured\n");
    }
    const double small = faster("W(1024,1024)", "bullet-dbvt");
    if (small > 0.0)
        fmt::print("  at W(1024,1024) at least 4x faster than bullet-dbvt: {:.2f}x, {}\n", small,
                   Verdict(small >= 4.0));

    double most = 0.0;
    bool measured = false;
    bool agreed = true;
    for (const std::string& w : workloads) {
        const auto byPass = _results.find(w);
        if (byPass == _results.end()) continue;
        for (const auto& [pass, result] : byPass->second) {
            // An error from any pass, peers included, turns the oracle verdict to NOT MET, whereas
            // the allocation figure below looks at ours-world alone and keeps its worst workload.
            if (!result.error.empty()) {
                agreed = false;
                continue;
            }
            if (pass != OURS) continue;
            measured = true;
            most = std::max(most, result.allocationsPerStep);
        }
    }
    // Compared with exactly zero: an average of 0.0004 prints as 0.000 but counts as NOT MET.
    if (measured)
        fmt::print("  0 allocations per step in ours-world: at most {:.3f}, {}\n", most,
                   Verdict(most == 0.0));
    fmt::print("  pair counts equal to the oracle on every step checked: {}\n", Verdict(agreed));
}

} // namespace bench
