/*
 * Holds the fixed vibration patterns of the presets and a map of clips that is filled at run time.
 * Entries at even positions are vibration and those at odd positions are pauses, which the on-time
 * sum and the odd-length check rely on. Clips enter the map only after passing Check, whether
 * singly through SetClip or in bulk through LoadClips, so a pattern that Clip finds was within the
 * limits when stored.
 */
#include "platform/feedback/HapticPatterns.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

// Impacts grow with their weight; the notifications have a rhythm of their own so that a player
// tells them apart without looking.
const VibrationPattern SELECTION = {8};
const VibrationPattern SUCCESS = {30, 60, 50};
const VibrationPattern WARNING = {45, 90, 45};
const VibrationPattern FAILURE = {60, 50, 60, 50, 90};
const VibrationPattern LIGHT_IMPACT = {12};
const VibrationPattern MEDIUM_IMPACT = {22};
const VibrationPattern HEAVY_IMPACT = {40};
const VibrationPattern RIGID_IMPACT = {16};
const VibrationPattern SOFT_IMPACT = {18, 12, 10};

} // namespace

const VibrationPattern& HapticPatterns::Preset(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return SELECTION;
    case HapticPreset::Success:
        return SUCCESS;
    case HapticPreset::Warning:
        return WARNING;
    case HapticPreset::Failure:
        return FAILURE;
    case HapticPreset::LightImpact:
        return LIGHT_IMPACT;
    case HapticPreset::MediumImpact:
        return MEDIUM_IMPACT;
    case HapticPreset::HeavyImpact:
        return HEAVY_IMPACT;
    case HapticPreset::RigidImpact:
        return RIGID_IMPACT;
    case HapticPreset::SoftImpact:
        return SOFT_IMPACT;
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return SELECTION;
}

int HapticPatterns::OnTime(const VibrationPattern& pattern) {
    int total = 0;
    // Steps over the pauses: {60, 50, 60, 50, 90} gives 60 + 60 + 90 = 210.
    for (size_t i = 0; i < pattern.size(); i += 2)
        total += pattern[i];
    return total;
}

std::string HapticPatterns::Check(const VibrationPattern& pattern) {
    if (pattern.empty()) return "is empty";
    if (pattern.size() > MAX_STEPS)
        return fmt::format("has {} steps, at most {} allowed", pattern.size(), MAX_STEPS);
    if (pattern.size() % 2 == 0) return "ends on a pause (expected an odd number of steps)";
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] <= 0 || pattern[i] > MAX_STEP_MS) {
            return fmt::format("step {} is {} ms, expected 1 to {}", i, pattern[i], MAX_STEP_MS);
        }
    }
    return {};
}

bool HapticPatterns::SetClip(const std::string& name, VibrationPattern pattern) {
    if (!Check(pattern).empty()) return false;
    _clips[name] = std::move(pattern);
    return true;
}

// The pointer leads into the map and stays valid while other clips are added; setting the same
// name again changes the pattern behind it.
const VibrationPattern* HapticPatterns::Clip(const std::string& name) const {
    auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : &it->second;
}

std::vector<std::string> HapticPatterns::LoadClips(std::string_view jsonText, std::string_view sourceName) {
    std::vector<std::string> problems;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // instead of a throw.
    const nlohmann::json root = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (root.is_discarded()) return {fmt::format("{}: not valid JSON", sourceName)};
    if (!root.is_object())
        return {fmt::format("{}: expected an object from clip names to patterns", sourceName)};
    for (const auto& [name, steps] : root.items()) {
        if (!steps.is_array()) {
            problems.push_back(
                fmt::format("{}: clip \"{}\": expected an array of milliseconds", sourceName, name));
            continue;
        }
        VibrationPattern pattern;
        bool numbers = true;
        // The range is tested before the narrowing to int. A 0 gets past this loop and is left to
        // Check, whose message names the step.
        for (const nlohmann::json& step : steps) {
            // Whole milliseconds only; 2.5 or "20" is a typo in the library, not a pattern.
            if (!step.is_number_integer() || step.get<int64_t>() < 0 || step.get<int64_t>() > MAX_STEP_MS) {
                numbers = false;
                break;
            }
            pattern.push_back(static_cast<int>(step.get<int64_t>()));
        }
        if (!numbers) {
            problems.push_back(fmt::format("{}: clip \"{}\": expected whole milliseconds from 1 to {}",
                                           sourceName, name, MAX_STEP_MS));
            continue;
        }
        if (std::string problem = Check(pattern); !problem.empty()) {
            problems.push_back(fmt::format("{}: clip \"{}\" {}", sourceName, name, problem));
            continue;
        }
        // Replaces a clip already stored under this name; a clip rejected above leaves the stored
        // one as it was.
        _clips[name] = std::move(pattern);
    }
    return problems;
}

} // namespace platform
