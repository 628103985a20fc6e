/*
 * Boils the records of all runs down to one cell per level and profile, and gives the cells out as
 * JSON or as a text table. BalanceSummary::Of gathers the matching values for each cell, and
 * Spread::Of sorts them and picks its figures by rank. Both outputs read the finished cells in
 * their stored order and calculate no statistics of their own.
 */
#include "app/headless/balance/BalanceSummary.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace app {

namespace {

// Nearest rank: 10 values at p = 0.25 give ceil(2.5) - 1 = 2, the third smallest. The values must
// be sorted upwards and not empty, as size() - 1 would wrap around at zero.
double Rank(const std::vector<double>& sorted, double p) {
    const auto n = static_cast<double>(sorted.size());
    const auto i = static_cast<size_t>(std::max(0.0, std::ceil(p * n) - 1.0));
    return sorted[std::min(i, sorted.size() - 1)];
}

double Hundredths(double v) {
    return std::round(v * 100.0) / 100.0;
}

nlohmann::json SpreadJson(const Spread& s) {
    // A braced list of pairs that each begin with a string becomes a JSON object, not an array.
    return {{"median", s.median}, {"q1", s.q1},   {"q3", s.q3},  {"worst5", s.worst5},
            {"mean", s.mean},     {"min", s.min}, {"max", s.max}};
}

} // namespace

Spread Spread::Of(std::vector<double> values, bool lowerIsBetter) {
    Spread s;
    // Without values every figure stays 0, and Rank is never reached with an empty list.
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    // With an even count this is the lower of the two middle values: 1, 2, 3, 4 give 2, not 2.5.
    s.median = Rank(values, 0.5);
    s.q1 = Rank(values, 0.25);
    s.q3 = Rank(values, 0.75);
    // The bad end is the top for times and the bottom for the rest: over 30 runs it is the second
    // longest time or the second lowest amount.
    s.worst5 = lowerIsBetter ? Rank(values, 0.95) : Rank(values, 0.05);
    double sum = 0.0;
    for (double v : values)
        sum += v;
    // The mean need not be a value that was played, so it is rounded to hundredths.
    s.mean = Hundredths(sum / static_cast<double>(values.size()));
    s.min = values.front();
    s.max = values.back();
    return s;
}

// Makes a cell for every level and profile of the plan, even where no record matches; such a cell
// keeps 0 runs and zero figures.
BalanceSummary BalanceSummary::Of(const BalancePlan& plan, const std::vector<BalanceRecord>& records) {
    BalanceSummary summary;
    for (size_t li = 0; li < plan.levels.size(); ++li) {
        const int level = plan.levels[li];
        for (const PlayerProfile& profile : plan.profiles) {
            Cell cell;
            cell.level = level;
            cell.levelName = li < plan.levelNames.size() ? plan.levelNames[li] : "";
            cell.profile = profile.name;
            std::vector<double> atFinish, taken, money, payout, elevator, seconds;
            int zone1 = 0;
            for (const BalanceRecord& r : records) {
                // Profiles are matched by name, so two of the same name in a plan would each
                // collect the records of both.
                if (r.level != level || r.profile != profile.name) continue;
                ++cell.runs;
                cell.itemsOnTrack = r.itemsOnTrack;
                atFinish.push_back(r.atFinish);
                taken.push_back(r.taken);
                money.push_back(r.moneyOfLevel);
                payout.push_back(r.payout);
                elevator.push_back(r.elevator);
                seconds.push_back(r.seconds);
                zone1 += r.zone1 ? 1 : 0;
                for (const ItemDrop& d : r.drops) {
                    // Starts at the last kind, which takes any drop whose kind is not in the list.
                    // "other" must therefore stay last in DROP_KINDS.
                    size_t k = DROP_KINDS.size() - 1;
                    for (size_t i = 0; i < DROP_KINDS.size(); ++i) {
                        if (d.kind == DROP_KINDS[i]) k = i;
                    }
                    cell.dropsPerRun[k] += d.items;
                }
            }
            cell.atFinish = Spread::Of(atFinish);
            cell.taken = Spread::Of(taken);
            cell.moneyOfLevel = Spread::Of(money);
            cell.payout = Spread::Of(payout);
            cell.elevator = Spread::Of(elevator);
            cell.seconds = Spread::Of(seconds, true);
            // Until here the array holds totals. The check avoids dividing by zero; 3 items lost
            // over 8 runs become 0.38 per run.
            if (cell.runs > 0) {
                for (double& d : cell.dropsPerRun)
                    d = Hundredths(d / cell.runs);
                cell.zone1Share = Hundredths(static_cast<double>(zone1) / cell.runs);
            }
            summary._cells.push_back(cell);
        }
    }
    return summary;
}

// Returns null when there is no such cell. The pointer leads into `_cells`, so it is valid only as
// long as this summary lives.
const BalanceSummary::Cell* BalanceSummary::Find(int level, const std::string& profile) const {
    for (const Cell& c : _cells) {
        if (c.level == level && c.profile == profile) return &c;
    }
    return nullptr;
}

nlohmann::json BalanceSummary::ToJson() const {
    nlohmann::json cells = nlohmann::json::array();
    for (const Cell& c : _cells) {
        nlohmann::json drops = nlohmann::json::object();
        // Writes every kind, zeros included, whereas the text table leaves the zeros out.
        for (size_t i = 0; i < DROP_KINDS.size(); ++i)
            drops[DROP_KINDS[i]] = c.dropsPerRun[i];
        cells.push_back({{"level", c.level},
                         {"levelName", c.levelName},
                         {"profile", c.profile},
                         {"runs", c.runs},
                         {"itemsOnTrack", c.itemsOnTrack},
                         {"atFinish", SpreadJson(c.atFinish)},
                         {"taken", SpreadJson(c.taken)},
                         {"moneyOfLevel", SpreadJson(c.moneyOfLevel)},
                         {"payout", SpreadJson(c.payout)},
                         {"elevator", SpreadJson(c.elevator)},
                         {"seconds", SpreadJson(c.seconds)},
                         {"dropsPerRun", drops},
                         {"zone1Share", c.zone1Share}});
    }
    return {{"format", "bakeline-balance-summary"}, {"version", 1}, {"cells", cells}};
}

std::string BalanceSummary::Table() const {
    std::string out =
        fmt::format("{:<24} {:<8} {:>5}  {:>17}  {:>17}  {:>14}  {}\n", "level", "profile", "runs",
                    "items kept", "money of level", "seconds", "items lost per run (mean)");
    out += fmt::format("{:<24} {:<8} {:>5}  {:>17}  {:>17}  {:>14}\n", "", "", "", "med [q1-q3] w5%",
                       "med [q1-q3] w5%", "med w5%");
    for (const Cell& c : _cells) {
        std::string lost;
        for (size_t i = 0; i < DROP_KINDS.size(); ++i) {
            if (c.dropsPerRun[i] > 0.0)
                lost += fmt::format("{}{} {:g}", lost.empty() ? "" : ", ", DROP_KINDS[i], c.dropsPerRun[i]);
        }
        // A median of 12 out of 20 items, quartiles 10 and 14 and a worst value of 7 read as 12/20
        // [10-14] 7.
        const std::string items = fmt::format("{:g}/{} [{:g}-{:g}] {:g}", c.atFinish.median, c.itemsOnTrack,
                                              c.atFinish.q1, c.atFinish.q3, c.atFinish.worst5);
        const std::string money = fmt::format("{:g} [{:g}-{:g}] {:g}", c.moneyOfLevel.median,
                                              c.moneyOfLevel.q1, c.moneyOfLevel.q3, c.moneyOfLevel.worst5);
        const std::string time = fmt::format("{:.1f} {:.1f}", c.seconds.median, c.seconds.worst5);
        // Two digits, a space and at most 21 characters of the name fill the 24 of the first
        // column. The widths must match those of the two header lines above.
        out += fmt::format("{:<24} {:<8} {:>5}  {:>17}  {:>17}  {:>14}  {}\n",
                           fmt::format("{:>2} {}", c.level, c.levelName.substr(0, 21)), c.profile, c.runs,
                           items, money, time, lost.empty() ? "-" : lost);
    }
    return out;
}

} // namespace app
