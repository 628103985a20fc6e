/*
 * Stores a balance plan and its records as two files, reads them back with checks, and joins
 * shards into one set. Read loads the plan first, because a record is accepted only if its profile
 * is in that plan. Merge works on data already in memory: it proves the shards complete and
 * compatible before it moves any record, then sorts the result.
 */
#include "app/headless/balance/BalanceFolder.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

namespace app {

// One check after close covers opening, writing and flushing: a stream that failed to open stays
// failed through the write. An existing file is replaced.
bool BalanceFolder::WriteText(const std::filesystem::path& file, const std::string& text,
                              std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        error = fmt::format("cannot write '{}'", file.string());
        return false;
    }
    return true;
}

void BalanceFolder::Sort(const BalancePlan& plan, std::vector<BalanceRecord>& records) {
    // Profiles rank by their place in the plan, not by name: if the plan lists "slow" before
    // "fast", the slow runs come first. Records with equal keys keep their order.
    std::stable_sort(records.begin(), records.end(), [&plan](const BalanceRecord& a, const BalanceRecord& b) {
        return std::make_tuple(plan.ProfileIndex(a.profile), a.run, a.level) <
               std::make_tuple(plan.ProfileIndex(b.profile), b.run, b.level);
    });
}

bool BalanceFolder::Write(const std::filesystem::path& folder, const Data& data, std::string& error) {
    std::string lines;
    for (const BalanceRecord& r : data.records)
        lines += r.Line() + '\n';
    // The runs are not written when the plan could not be. Records go out in the order given;
    // sorting is up to the caller.
    return WriteText(folder / PLAN, data.plan.ToJson().dump(2) + '\n', error) &&
           WriteText(folder / RUNS, lines, error);
}

std::optional<BalanceFolder::Data> BalanceFolder::Read(const std::filesystem::path& folder,
                                                       std::string& error) {
    std::ifstream planFile(folder / PLAN, std::ios::binary);
    if (!planFile) {
        error = fmt::format("'{}' holds no {} (not the output of 'bakeline balance')", folder.string(), PLAN);
        return std::nullopt;
    }
    std::stringstream text;
    text << planFile.rdbuf();
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    Data data;
    // FromJson is called only on text that parsed. Otherwise error is not set here, and the
    // message below says "not JSON" instead.
    std::optional<BalancePlan> plan = json.is_discarded() ? std::nullopt : BalancePlan::FromJson(json, error);
    if (!plan) {
        error = fmt::format("{}: {}", (folder / PLAN).string(), json.is_discarded() ? "not JSON" : error);
        return std::nullopt;
    }
    data.plan = *plan;
    std::ifstream runs(folder / RUNS, std::ios::binary);
    if (!runs) {
        error = fmt::format("'{}' holds no {}", folder.string(), RUNS);
        return std::nullopt;
    }
    std::string line;
    // The number grows for blank lines too, so it matches the line an editor shows.
    for (int number = 1; std::getline(runs, line); ++number) {
        if (line.empty()) continue;
        const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        std::optional<BalanceRecord> r =
            record.is_discarded() ? std::nullopt : BalanceRecord::FromJson(record, error);
        // A negative index means the plan has no such profile. This sets the text that the next
        // test wraps with file and line.
        if (r && data.plan.ProfileIndex(r->profile) < 0)
            error = "profile '" + r->profile + "' is not in the plan";
        // One bad line fails the whole read; no partial list is returned.
        if (!r || data.plan.ProfileIndex(r->profile) < 0) {
            error = fmt::format("{} line {}: {}", (folder / RUNS).string(), number,
                                record.is_discarded() ? "not JSON" : error);
            return std::nullopt;
        }
        data.records.push_back(std::move(*r));
    }
    return data;
}

// Takes the shards by value so that their records can be moved out rather than copied.
std::optional<BalanceFolder::Data> BalanceFolder::Merge(std::vector<Data> shards, std::string& error) {
    if (shards.empty()) {
        error = "no shards to merge";
        return std::nullopt;
    }
    const BalancePlan& first = shards.front().plan;
    // One slot more than there are shards, so that shard numbers, which start at 1, index it
    // directly. For three shards the slots are 0 to 3 and slot 0 is not looked at.
    std::vector<int> seen(static_cast<size_t>(first.shards) + 1, 0);
    for (const Data& shard : shards) {
        if (!shard.plan.SameRunSet(first)) {
            error =
                fmt::format("shard {}/{} was made with another plan (profiles, runs, seed or levels) than "
                            "shard {}/{}",
                            shard.plan.shard, shard.plan.shards, first.shard, first.shards);
            return std::nullopt;
        }
        // The first visit raises the count to 1 and passes; a second raises it to 2 and is
        // refused.
        if (++seen[static_cast<size_t>(shard.plan.shard)] > 1) {
            error = fmt::format("shard {}/{} is given twice", shard.plan.shard, shard.plan.shards);
            return std::nullopt;
        }
    }
    // Collected in full, so one message names all the gaps: with shards 1 and 3 of 4 given, it
    // lists 2/4 and 4/4.
    std::vector<std::string> missing;
    for (int k = 1; k <= first.shards; ++k) {
        if (seen[static_cast<size_t>(k)] == 0) missing.push_back(fmt::format("{}/{}", k, first.shards));
    }
    if (!missing.empty()) {
        error = fmt::format("shards missing: {}", fmt::join(missing, ", "));
        return std::nullopt;
    }
    Data merged;
    // first still refers into the shards, but only records are moved out below. The copy becomes
    // shard 1 of 1, so the merged data stands as a whole run.
    merged.plan = first;
    merged.plan.shard = 1;
    merged.plan.shards = 1;
    for (Data& shard : shards)
        for (BalanceRecord& r : shard.records)
            merged.records.push_back(std::move(r));
    // Records were appended shard by shard, so they have to be put back into report order.
    Sort(merged.plan, merged.records);
    return merged;
}

} // namespace app
