#pragma once
#include "app/headless/balance/BalancePlan.h"
#include "app/headless/balance/BalanceRecord.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The data of a balance report in its folder: `plan.json` (how the runs were made: profiles, runs,
// seed, levels, shard) and `runs.jsonl` (one line per run and level). A shard writes only these; a
// whole run and a merge add the summary, the pictures and the page beside them.
class BalanceFolder {
public:
    static constexpr const char* PLAN = "plan.json";
    static constexpr const char* RUNS = "runs.jsonl";

    // Writes a file of the report whole; false with a message naming it when it cannot.
    static bool WriteText(const std::filesystem::path& file, const std::string& text, std::string& error);

    struct Data {
        BalancePlan plan;
        std::vector<BalanceRecord> records;
    };

    static bool Write(const std::filesystem::path& folder, const Data& data, std::string& error);
    // Everything read is checked: a line that is not a record of this plan is named by its number.
    static std::optional<Data> Read(const std::filesystem::path& folder, std::string& error);
    // The shards of one plan, one whole run set: every shard once, none missing.
    static std::optional<Data> Merge(std::vector<Data> shards, std::string& error);
    // Profile (in plan order), run, level.
    static void Sort(const BalancePlan& plan, std::vector<BalanceRecord>& records);
};

} // namespace app
