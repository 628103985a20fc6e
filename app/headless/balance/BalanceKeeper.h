#pragma once
#include "app/headless/balance/BalancePlan.h"
#include "app/headless/balance/BalanceRecord.h"
#include "content/LevelFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Keeps the worst runs of a report as recordings a designer can watch (`bakeline replay FILE`): on
// each level, the worst 1 % of every profile's runs (fewest items at the finish, then least money;
// at least one run). The runs are played again with a recording: they are deterministic, so the
// second play must give the very records of the first, and that is checked.
class BalanceKeeper {
public:
    static constexpr double SHARE = 0.01;

    struct Kept {
        std::string file; // beside the report: recordings/NAME.json
        std::string profile;
        int run = 0;
        uint64_t seed = 0;
        std::vector<int> worstOn;     // the levels it is among the worst of
        std::vector<int> levels;      // the levels the recording holds
        std::vector<double> startsAt; // game time of each level's start tap in the recording
    };

    // The jobs to keep and the levels each is worst on, in report order.
    static std::vector<std::pair<BalancePlan::Job, std::vector<int>>>
    Worst(const BalancePlan& plan, const std::vector<BalanceRecord>& records);

    // Plays them again on `threads` threads and writes their recordings into folder/recordings.
    static bool Keep(const std::filesystem::path& folder, const std::vector<content::LevelFile>& levels,
                     const BalancePlan& plan, const std::vector<BalanceRecord>& records, int threads,
                     std::vector<Kept>& kept, std::string& error);
};

} // namespace app
