/*
 * Turns command-line text and JSON into a checked plan, and the plan into work. ParseLevels and
 * ParseShard validate what a user typed, while FromJson validates a plan written earlier by
 * ToJson; all of them report failure through the error string. Jobs then picks this shard's part
 * of the profile and run grid, and Stretches groups the levels into consecutive blocks. Both rely
 * on the ranges and the order that the parsing functions establish.
 */
#include "app/headless/balance/BalancePlan.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace app {

namespace {

// Accepts text only if all of it is one int: "7" passes, while "7x", " 7", an empty string and a
// number too large for int are refused.
bool Number(const std::string& text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// Empty parts are kept, so "1,,3" gives "1", "" and "3", and empty text gives one empty part. The
// result therefore always has a front and a back, which ParseLevels depends on.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(by, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

} // namespace

std::vector<BalancePlan::Job> BalancePlan::Jobs() const {
    std::vector<Job> jobs;
    size_t i = 0;
    for (size_t p = 0; p < profiles.size(); ++p) {
        for (int r = 0; r < runs; ++r, ++i) {
            // The counter i also runs over jobs of other shards, so each shard numbers the whole
            // set alike. With 2 profiles, 3 runs and 2 shards, shard 1 takes i = 0, 2, 4: runs 0
            // and 2 of the first profile and run 1 of the second.
            if (static_cast<int>(i % static_cast<size_t>(shards)) + 1 != shard) continue;
            jobs.push_back({p, r, seed + static_cast<uint64_t>(r)});
        }
    }
    return jobs;
}

std::vector<BalanceRun::Stretch> BalancePlan::Stretches() const {
    std::vector<BalanceRun::Stretch> stretches;
    for (int level : levels) {
        // Levels count from 1 but a stretch's first counts from 0, so first + count is the index
        // that would come next. Levels 1, 2, 3, 5 give {0, 3} and {4, 1}. Unsorted or repeated
        // levels would break the blocks apart.
        if (!stretches.empty() && stretches.back().first + stretches.back().count == level - 1) {
            ++stretches.back().count;
        } else {
            stretches.push_back({level - 1, 1});
        }
    }
    return stretches;
}

int BalancePlan::ProfileIndex(const std::string& name) const {
    for (size_t i = 0; i < profiles.size(); ++i) {
        if (profiles[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

nlohmann::json BalancePlan::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const PlayerProfile& p : profiles)
        list.push_back(p.ToJson());
    // The keys must stay in step with those FromJson reads; a change of layout also calls for a
    // new VERSION, which is what makes FromJson refuse older plans.
    return {{"format", FORMAT},
            {"version", VERSION},
            {"profiles", list},
            {"runs", runs},
            {"seed", seed},
            {"levels", levels},
            {"levelNames", levelNames},
            {"shard", {{"index", shard}, {"count", shards}}}};
}

std::optional<BalancePlan> BalancePlan::FromJson(const nlohmann::json& json, std::string& error) {
    auto fail = [&error](std::string message) -> std::optional<BalancePlan> {
        error = std::move(message);
        return std::nullopt;
    };
    if (!json.is_object() || json.value("format", "") != FORMAT)
        return fail(fmt::format("'format' must be \"{}\"", FORMAT));
    if (json.value("version", 0) != VERSION)
        return fail(fmt::format("'version' must be {} (made by another build of bakeline?)", VERSION));
    BalancePlan plan;
    try {
        for (const nlohmann::json& p : json.at("profiles")) {
            std::optional<PlayerProfile> profile = PlayerProfile::FromJson(p, error);
            // The message is built before fail assigns to error, so the profile's own text
            // survives behind the prefix.
            if (!profile) return fail("profiles: " + error);
            plan.profiles.push_back(*profile);
        }
        plan.runs = json.at("runs").get<int>();
        plan.seed = json.at("seed").get<uint64_t>();
        plan.levels = json.at("levels").get<std::vector<int>>();
        plan.levelNames = json.at("levelNames").get<std::vector<std::string>>();
        plan.shard = json.at("shard").at("index").get<int>();
        plan.shards = json.at("shard").at("count").get<int>();
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("a field is missing or of the wrong kind: ") + e.what());
    }
    // The types are right by now, but not yet the ranges. A shard count of zero, for one, would
    // make Jobs take a remainder by zero.
    if (plan.profiles.empty() || plan.runs < 1 || plan.levels.empty() || plan.shards < 1 || plan.shard < 1 ||
        plan.shard > plan.shards)
        return fail("profiles, runs, levels or shard are out of range");
    return plan;
}

// The shard index may differ, but the shard count may not: the remainder in Jobs splits the set
// without gaps or overlaps only when all parts use the same count.
bool BalancePlan::SameRunSet(const BalancePlan& other) const {
    return profiles == other.profiles && runs == other.runs && seed == other.seed && levels == other.levels &&
           levelNames == other.levelNames && shards == other.shards;
}

std::optional<std::vector<int>> BalancePlan::ParseLevels(const std::string& text, int count,
                                                         std::string& error) {
    std::vector<int> levels;
    for (const std::string& part : Split(text, ',')) {
        const std::vector<std::string> ends = Split(part, '-');
        int from = 0, to = 0;
        // A single level such as "7" splits into one part that is both front and back, so it
        // becomes the range 7 to 7. "1-2-3" has too many parts, and "-3" fails on its empty first
        // part.
        if (ends.size() > 2 || !Number(ends.front(), from) || !Number(ends.back(), to)) {
            error = fmt::format("'{}' is not a level or a range of levels (like 7, 1-3 or 2,5,9-10)", part);
            return std::nullopt;
        }
        if (from < 1 || to > count || from > to) {
            error = fmt::format("'{}': levels count from 1 to {}, a range from the lower to the higher", part,
                                count);
            return std::nullopt;
        }
        for (int l = from; l <= to; ++l)
            levels.push_back(l);
    }
    // Overlapping input such as "2,1-3" is allowed and ends as 1, 2, 3. Sorting has to come first
    // because unique removes only neighbouring repeats.
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return levels;
}

bool BalancePlan::ParseShard(const std::string& text, int& k, int& n, std::string& error) {
    const std::vector<std::string> parts = Split(text, '/');
    // k and n are written as they are parsed, so they may have changed even when the result is
    // false.
    if (parts.size() != 2 || !Number(parts[0], k) || !Number(parts[1], n)) {
        error = fmt::format("'{}' is not K/N (the K-th of N parts, like 2/4)", text);
        return false;
    }
    if (n < 1 || n > 10000 || k < 1 || k > n) {
        error = fmt::format("{}: K must be from 1 to N, and N from 1 to 10000", text);
        return false;
    }
    return true;
}

} // namespace app
