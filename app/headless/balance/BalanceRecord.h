#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Items that left the stack together on the track, and what took them: "block", "sweeper", "pit",
// "abyss", "hand", "sell gate" (sold on the way) or "other".
struct ItemDrop {
    std::string kind;
    double z = 0.0; // where along the track (world z), to a hundredth
    int items = 0;

    bool operator==(const ItemDrop& other) const = default;
};

// One level of one balance run: what the player brought to the finish, what it dropped where, and
// what the level paid and cost.
struct BalanceRecord {
    std::string profile;
    int run = 0;          // the run's number in its profile, from 0
    uint64_t seed = 0;    // the world's seed (and the hand's)
    int level = 0;        // as players count, from 1
    int itemsOnTrack = 0; // loose items the level file lays out
    int taken = 0;        // items that joined the stack on the way
    int atFinish = 0;     // the stack at the finish line
    std::vector<ItemDrop> drops;
    int moneyOfLevel = 0;
    int payout = 0;
    int wallet = 0;
    int elevator = 0;
    double seconds = 0.0;   // game time of the level, start tap to the next start screen
    double startedAt = 0.0; // game time of the world when the level's start tap came (for replays)
    bool zone1 = false;     // café zones bought while this level was on
    bool zone2 = false;
    int skins = 0; // skins bought while this level was on

    // Items the stack lost to a kind (all kinds: empty).
    int Dropped(const std::string& kind = {}) const;

    // Rounds the figures that are written with fewer digits than they are kept (places to a
    // hundredth, times to a thousandth), so that a record read back from its line is equal to it.
    void Round();

    nlohmann::json ToJson() const;
    static std::optional<BalanceRecord> FromJson(const nlohmann::json& json, std::string& error);
    // One line of runs.jsonl.
    std::string Line() const;
    bool operator==(const BalanceRecord& other) const = default;
};

} // namespace app
