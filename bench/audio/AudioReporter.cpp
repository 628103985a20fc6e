/*
 * Keeps one result per benchmark function while the usual console table is printed, then compares
 * pairs of them. ReportRuns turns each accepted run into nanoseconds and stores it in _results;
 * PrintSummary reads them back, so it has to come after the benchmarks have run. The lookup uses
 * the functions' names as text, so renaming a benchmark drops its comparison without an error.
 */
#include "bench/audio/AudioReporter.h"

#include <cstdio>

namespace bench {

namespace {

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

double Counter(const benchmark::BenchmarkReporter::Run& run, const char* name, double otherwise) {
    const auto it = run.counters.find(name);
    return it != run.counters.end() ? it->second.value : otherwise;
}

} // namespace

void AudioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // With repetitions the medians stand for the runs; without, the single run does.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (!median && (run.run_type != Run::RT_Iteration || run.iterations == 0)) continue;
        // With repetitions the first single run holds the place until the median arrives and
        // overwrites it below.
        if (!median && _results.count(run.run_name.function_name) != 0 && run.repetitions > 1) continue;
        Result r;
        r.items = Counter(run, "items", 1.0);
        // The adjusted time is in the run's own unit: 2.5 in milliseconds becomes 2.5 * 1e6 =
        // 2,500,000 ns.
        r.nsPerIteration = run.GetAdjustedRealTime() * NsPer(run.time_unit);
        // An iteration of 10,000 ns that counts 200 items gives 50 ns an item; without the
        // counter, items is 1 and both figures agree.
        r.nsPerItem = r.nsPerIteration / r.items;
        r.allocationsPerItem = Counter(run, "allocs/item", 0.0);
        _results[run.run_name.function_name] = r;
    }
}

const AudioReporter::Result* AudioReporter::Find(const std::string& name) const {
    const auto it = _results.find(name);
    return it == _results.end() ? nullptr : &it->second;
}

void AudioReporter::PrintSummary() const {
    const Result* synth = Find("BM_SynthesiseAllCues");
    const Result* raw = Find("BM_RawFill");
    // Either may be absent, for instance when a filter on the command line left it out.
    if (synth != nullptr && raw != nullptr) {
        std::printf("\nsynthesising every cue: %.3f ms for %.0f samples (%.1f ns a sample); a raw loop "
                    "filling as many: %.3f ms; synthesis / raw = %.1fx\n",
                    synth->nsPerIteration / 1e6, synth->items, synth->nsPerItem, raw->nsPerIteration / 1e6,
                    synth->nsPerIteration / raw->nsPerIteration);
    }
    const Result* play = Find("BM_PlayThroughFacility");
    const Result* direct = Find("BM_PlayOnBackEndAlone");
    if (play != nullptr && direct != nullptr) {
        std::printf("playing a cue on the recording back end: %.1f ns (%.4f heap allocations a cue); the "
                    "back end's own call: %.1f ns; facility / back end = %.1fx\n",
                    play->nsPerItem, play->allocationsPerItem, direct->nsPerItem,
                    play->nsPerItem / direct->nsPerItem);
    }
}

} // namespace bench
