#pragma once
#include "app/headless/balance/BalanceRun.h"
#include "app/headless/bot/PlayerProfile.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The set of runs a balance report is made of: R runs of each profile over the chosen levels, run r
// on the world seed `seed + r` (the same seeds for every profile, so the profiles meet the same
// games), split into N disjoint shards. The plan is all a shard's output needs to say about how it
// was made: shards of the same plan merge into what one unsharded run gives.
struct BalancePlan {
    static constexpr const char* FORMAT = "bakeline-balance";
    static constexpr int VERSION = 1;

    std::vector<PlayerProfile> profiles;
    int runs = 100;
    uint64_t seed = 1;
    std::vector<int> levels; // as players count, from 1, ascending, no repeats
    std::vector<std::string> levelNames;
    int shard = 1; // K of --shard K/N
    int shards = 1;

    struct Job {
        size_t profile;
        int run;
        uint64_t seed;
    };
    // The jobs of this shard, in report order (profile, then run). Job i of the whole set belongs
    // to shard (i mod N) + 1, so every shard gets its share of every profile.
    std::vector<Job> Jobs() const;
    size_t TotalJobs() const { return profiles.size() * static_cast<size_t>(runs); }
    // The levels as stretches of consecutive ones: each is played on its own fresh save.
    std::vector<BalanceRun::Stretch> Stretches() const;
    int ProfileIndex(const std::string& name) const;

    nlohmann::json ToJson() const;
    static std::optional<BalancePlan> FromJson(const nlohmann::json& json, std::string& error);
    // The same plan but for the shard: what merged shards must agree on.
    bool SameRunSet(const BalancePlan& other) const;

    // "7", "1-3", "2,5,9-10": levels as players count, each from 1 to `count`. Empty with a message.
    static std::optional<std::vector<int>> ParseLevels(const std::string& text, int count,
                                                       std::string& error);
    // "K/N" with 1 <= K <= N.
    static bool ParseShard(const std::string& text, int& k, int& n, std::string& error);
};

} // namespace app
