#pragma once
#include "app/headless/balance/BalancePlan.h"
#include "app/headless/balance/BalanceRecord.h"

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace app {

// A figure over the runs of one level and profile: the median, the quartiles and the worst 5 % (the
// value that the worst twentieth of runs fall at or beyond), as values that were played (nearest
// rank, no interpolation), so a summary is the same bytes however its runs were split.
struct Spread {
    double median = 0.0;
    double q1 = 0.0;
    double q3 = 0.0;
    double worst5 = 0.0;
    double mean = 0.0;
    double min = 0.0;
    double max = 0.0;

    // Higher values are better (items, money) unless `lowerIsBetter` (time).
    static Spread Of(std::vector<double> values, bool lowerIsBetter = false);
};

// What the runs of a balance report come to, level by level and profile by profile.
class BalanceSummary {
public:
    // Every kind of drop the report tells apart, in the order it shows them.
    static constexpr std::array<const char*, 7> DROP_KINDS = {"block", "sweeper",   "pit",  "abyss",
                                                              "hand",  "sell gate", "other"};

    struct Cell {
        int level = 0; // as players count
        std::string levelName;
        std::string profile;
        int runs = 0;
        int itemsOnTrack = 0;
        Spread atFinish, taken, moneyOfLevel, payout, elevator, seconds;
        std::array<double, DROP_KINDS.size()> dropsPerRun{}; // items per run, by kind
        double zone1Share = 0.0;                             // runs that bought the first café here
    };

    static BalanceSummary Of(const BalancePlan& plan, const std::vector<BalanceRecord>& records);

    const std::vector<Cell>& Cells() const { return _cells; }
    const Cell* Find(int level, const std::string& profile) const;

    nlohmann::json ToJson() const;
    // The summary as a text table, one line per level and profile.
    std::string Table() const;

private:
    std::vector<Cell> _cells; // level by level, the profiles in plan order
};

} // namespace app
