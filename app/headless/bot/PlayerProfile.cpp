/*
 * Turns a profile's name, a JSON file or a JSON object into a checked set of numbers, and turns
 * one back into JSON. A name or path comes in through Named, which picks a built-in or goes to
 * Read, and Read hands the parsed text to FromJson. Reading, checking and writing share one table
 * of fields, so a number added there is handled in all three. A failure comes back as an empty
 * optional with the reason in error; on success error is left untouched.
 */
#include "app/headless/bot/PlayerProfile.h"

#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace app {

namespace {

// Ties a JSON key to the member it fills. The member pointer lets one loop reach any of the
// floats, and both limits are themselves allowed values.
struct Field {
    const char* key;
    float PlayerProfile::*value;
    float min;
    float max;
    const char* meaning;
};

// The name is text, so FromJson handles it apart from this table. The top of lookahead is the
// expert's own figure: a file can look less far ahead than the expert, not farther.
const Field FIELDS[] = {
    {"reactionSeconds", &PlayerProfile::reactionSeconds, 0.0f, 2.0f, "seconds from seeing to steering"},
    {"steeringNoise", &PlayerProfile::steeringNoise, 0.0f, 3.0f, "track units the finger wanders"},
    {"overshoot", &PlayerProfile::overshoot, 0.0f, 1.0f, "share of a move the finger swings past"},
    {"misjudgeChance", &PlayerProfile::misjudgeChance, 0.0f, 1.0f, "chance a gate or hazard is misread"},
    {"lookahead", &PlayerProfile::lookahead, 1.0f, PlayerProfile::EXPERT_LOOKAHEAD,
     "track units looked ahead"},
};

bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > 32) return false;
    for (char c : name) {
        // isalnum is undefined for negative values, which a plain char can hold for bytes outside
        // ASCII, hence the cast.
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    }
    return true;
}

} // namespace

// The name is not compared: a file called "me" with the expert's five numbers counts as the expert
// too.
bool PlayerProfile::IsExpert() const {
    return reactionSeconds == 0.0f && steeringNoise == 0.0f && overshoot == 0.0f && misjudgeChance == 0.0f &&
           lookahead == EXPERT_LOOKAHEAD;
}

PlayerProfile PlayerProfile::Expert() {
    return {};
}

// The values go by the order of the struct's members, so moving a member there would give these
// numbers to the wrong fields without an error.
PlayerProfile PlayerProfile::Casual() {
    return {"casual", 0.18f, 0.12f, 0.2f, 0.06f, 4.5f};
}

PlayerProfile PlayerProfile::Novice() {
    return {"novice", 0.32f, 0.3f, 0.4f, 0.15f, 3.0f};
}

const std::vector<std::string>& PlayerProfile::BuiltInNames() {
    static const std::vector<std::string> names = {"expert", "casual", "novice"};
    return names;
}

std::optional<PlayerProfile> PlayerProfile::BuiltIn(const std::string& name) {
    if (name == "expert") return Expert();
    if (name == "casual") return Casual();
    if (name == "novice") return Novice();
    return std::nullopt;
}

std::optional<PlayerProfile> PlayerProfile::FromJson(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = "a profile is a JSON object of named numbers";
        return std::nullopt;
    }
    // Starts from the expert's numbers, which fields left out then keep. Only the name is emptied,
    // so that its absence shows after the loop.
    PlayerProfile profile;
    profile.name.clear();
    for (const auto& [key, value] : json.items()) {
        if (key == "name") {
            if (!value.is_string() || !ValidName(value.get<std::string>())) {
                error = "'name' must be 1 to 32 letters, digits, '-' or '_'";
                return std::nullopt;
            }
            profile.name = value.get<std::string>();
            continue;
        }
        const Field* field = nullptr;
        for (const Field& f : FIELDS) {
            if (key == f.key) field = &f;
        }
        if (field == nullptr) {
            std::string known = "name";
            for (const Field& f : FIELDS)
                known += std::string(", ") + f.key;
            error = fmt::format("unknown field '{}' (expected {})", key, known);
            return std::nullopt;
        }
        // The type is tested first because get<double> throws on text. NaN compares false with
        // both limits and would pass them, hence isfinite. A reactionSeconds of 2.5 fails against
        // its maximum of 2.
        if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < field->min ||
            value.get<double>() > field->max) {
            error = fmt::format("'{}' ({}) must be a number from {:g} to {:g}, got {}", key, field->meaning,
                                field->min, field->max, value.dump());
            return std::nullopt;
        }
        profile.*(field->value) = value.get<float>();
    }
    if (profile.name.empty()) {
        error = "'name' is missing: the report shows the profile by it";
        return std::nullopt;
    }
    return profile;
}

std::optional<PlayerProfile> PlayerProfile::Read(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot read the profile file '{}'", file);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off: bad syntax gives a discarded value instead of a throw.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        error = fmt::format("'{}' is not a JSON file", file);
        return std::nullopt;
    }
    std::optional<PlayerProfile> profile = FromJson(json, error);
    if (!profile) error = fmt::format("'{}': {}", file, error);
    return profile;
}

// A file called "casual" in the current folder has to be given as "./casual", since a bare name
// means a built-in. The length test keeps compare from starting before the text, and leaves
// ".json" alone as a name.
std::optional<PlayerProfile> PlayerProfile::Named(const std::string& nameOrFile, std::string& error) {
    const bool file = nameOrFile.find('/') != std::string::npos ||
                      (nameOrFile.size() > 5 && nameOrFile.compare(nameOrFile.size() - 5, 5, ".json") == 0);
    if (file) return Read(nameOrFile, error);
    if (std::optional<PlayerProfile> profile = BuiltIn(nameOrFile)) return profile;
    error = fmt::format("unknown profile '{}' (expected expert, casual, novice or a JSON file)", nameOrFile);
    return std::nullopt;
}

nlohmann::json PlayerProfile::ToJson() const {
    nlohmann::json json{{"name", name}};
    // The shortest text that reads back as the same float, so the files show 0.18, not 0.180000007.
    for (const Field& f : FIELDS)
        json[f.key] = std::stod(fmt::format("{}", this->*(f.value)));
    return json;
}

} // namespace app
