#pragma once
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The console report, plus a summary at the end: time per step of every implementation on every
// workload, the ratios of the peers to ours, the growth with M and the allocations per step.
// Benchmarks are named "<workload>/<implementation>"; with repetitions, the summary takes the
// median of each.
class SummaryReporter final : public benchmark::ConsoleReporter {
public:
    struct Result {
        double microsPerStep = 0.0;
        double allocationsPerStep = 0.0;
        double pairsPerStep = 0.0;
        std::string error;
    };

    // Instructions per step on the small workload, by implementation, or why they are missing.
    struct Instructions {
        std::map<std::string, double> perStep;
        std::string missing;
    };

    explicit SummaryReporter(bool colour) : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void SetInstructions(Instructions instructions) { _instructions = std::move(instructions); }
    // Returns false when any run failed (a pair count that disagrees with the oracle).
    bool PrintSummary(const std::vector<std::string>& workloads,
                      const std::vector<std::string>& passes) const;

private:
    const Result* Find(const std::string& workload, const std::string& pass) const;
    void PrintTimes(const std::vector<std::string>& workloads, const std::vector<std::string>& passes) const;
    void PrintAllocations(const std::vector<std::string>& workloads,
                          const std::vector<std::string>& passes) const;
    void PrintGrowth(const std::vector<std::string>& passes) const;
    void PrintInstructions() const;
    void PrintGoals(const std::vector<std::string>& workloads) const;
    double Growth(const std::string& pass) const; // 0 when not measured

    std::map<std::string, std::map<std::string, Result>> _results; // workload, implementation
    Instructions _instructions;
};

} // namespace bench
