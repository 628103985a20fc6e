#pragma once
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The console report, then the figures the sound benchmarks are read by: synthesis against a raw
// loop filling as many samples, and a played cue against the back end's own call.
class AudioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void PrintSummary() const;

private:
    struct Result {
        double nsPerItem = 0.0;
        double nsPerIteration = 0.0;
        double allocationsPerItem = 0.0;
        double items = 1.0;
    };
    const Result* Find(const std::string& name) const;
    std::map<std::string, Result> _results;
};

} // namespace bench
