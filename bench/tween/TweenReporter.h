#pragma once
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The console report, plus a closing table of the ratios the goals are stated in.
class TweenReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Prints the ratios; returns false when a goal is missed.
    bool PrintSummary() const;

private:
    struct Result {
        double nsPerItem = 0.0;
        double allocationsPerItem = 0.0;
    };
    const Result* Find(const std::string& name) const;
    std::map<std::string, Result> _results;
};

} // namespace bench
