#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app {

// How a player plays, as a few numbers the bot's hand and eyes follow. The expert is the bot as it
// always played: it sees at once, steers exactly where it means to and never misreads the track.
// The others play as people do: they react late, their finger wobbles and swings past where it
// meant to go, they now and then read a gate or a hazard in the wrong lane, and they look less far
// ahead.
struct PlayerProfile {
    std::string name = "expert";
    // Seconds between what the player sees and what the finger does about it.
    float reactionSeconds = 0.0f;
    // How far the finger wanders from where it means to be (track units, one standard deviation).
    float steeringNoise = 0.0f;
    // How far past a new line the finger swings before it settles, as a share of the move.
    float overshoot = 0.0f;
    // The chance that a gate or a hazard coming up is seen in the lane beside its own.
    float misjudgeChance = 0.0f;
    // How far ahead along the track choices are weighed (track units; the expert: 6).
    float lookahead = 6.0f;

    static constexpr float EXPERT_LOOKAHEAD = 6.0f;

    // True when it plays exactly as the expert: no hand model at all, the bot's old code path.
    bool IsExpert() const;

    static PlayerProfile Expert();
    static PlayerProfile Casual();
    static PlayerProfile Novice();
    static const std::vector<std::string>& BuiltInNames();
    static std::optional<PlayerProfile> BuiltIn(const std::string& name);

    // A profile from JSON: {"name": "...", "reactionSeconds": 0.2, ...}. Fields left out take the
    // expert's value; every field is checked, and an unknown one is refused (a misspelt name would
    // otherwise leave the expert's number in place unnoticed). Empty with a message naming the field.
    static std::optional<PlayerProfile> FromJson(const nlohmann::json& json, std::string& error);
    static std::optional<PlayerProfile> Read(const std::string& file, std::string& error);
    // A built-in name or a JSON file (a name that ends in ".json" or holds a '/').
    static std::optional<PlayerProfile> Named(const std::string& nameOrFile, std::string& error);

    nlohmann::json ToJson() const;
    bool operator==(const PlayerProfile& other) const = default;
};

} // namespace app
