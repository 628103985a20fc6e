#pragma once
#include "platform/feedback/Haptics.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A vibration as a device without intensity control plays it: milliseconds of vibration and of
// pause, alternating, starting and ending with vibration ({25} is one short pulse).
using VibrationPattern = std::vector<int>;

// What each preset and each authored clip feels like on a plain vibration motor. Presets have one
// built-in pattern each; clips are looked up by their asset name and come from a clip library.
class HapticPatterns {
public:
    // Limits a pattern must keep: a longer one would feel like a fault, not feedback.
    static constexpr int MAX_STEP_MS = 1000;
    static constexpr size_t MAX_STEPS = 31;

    static const VibrationPattern& Preset(HapticPreset preset);
    // Milliseconds of vibration in the pattern (pauses not counted).
    static int OnTime(const VibrationPattern& pattern);
    // Empty when the pattern is playable; otherwise what is wrong with it.
    static std::string Check(const VibrationPattern& pattern);

    // Adds or replaces a clip. A pattern that fails Check is refused (returns false).
    bool SetClip(const std::string& name, VibrationPattern pattern);
    // nullptr for a clip name that is not in the library.
    const VibrationPattern* Clip(const std::string& name) const;
    size_t ClipCount() const { return _clips.size(); }

    // Reads a clip library, a JSON object from clip names to patterns: {"q1": [20, 40, 20]}.
    // Good clips are added even when others are bad; gives one message per problem, each naming
    // the source and the clip. Never throws.
    std::vector<std::string> LoadClips(std::string_view jsonText, std::string_view sourceName);

private:
    std::map<std::string, VibrationPattern, std::less<>> _clips;
};

} // namespace platform
