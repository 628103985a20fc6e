#pragma once
#include "app/headless/balance/BalancePlan.h"
#include "app/headless/balance/BalanceRecord.h"
#include "content/LevelFile.h"

#include <functional>
#include <string>
#include <vector>

namespace app {

class Recording;

// Plays the jobs of a plan on a number of threads of this process. Each job is one run (a profile
// and a seed) over the plan's levels, in worlds of its own; the threads share only the read-only
// levels, and the records come back in the plan's order whatever the threads did first.
class BalanceRunner {
public:
    BalanceRunner(const std::vector<content::LevelFile>& levels, const BalancePlan& plan)
        : _levels(levels), _plan(plan) {}

    struct Outcome {
        std::vector<BalanceRecord> records; // profile, run, level order
        std::vector<std::string> errors;    // runs that could not be played
        double wallSeconds = 0.0;
    };

    // Called on the calling thread now and then, and once at the end: jobs done of all.
    using Progress = std::function<void(size_t done, size_t total, double wallSeconds)>;

    Outcome Run(const std::vector<BalancePlan::Job>& jobs, int threads, const Progress& progress) const;

    // One job: every stretch of the plan's levels. With `recordings`, one recording per stretch.
    bool PlayJob(const BalancePlan::Job& job, std::vector<BalanceRecord>& out, std::string& error,
                 std::vector<Recording>* recordings = nullptr) const;

private:
    const std::vector<content::LevelFile>& _levels;
    const BalancePlan& _plan;
};

} // namespace app
