#pragma once
#include <string>
#include <string_view>

namespace platform {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

// The preset's name as the game writes it ("MediumImpact").
std::string_view HapticPresetName(HapticPreset preset);

// The haptics facility: plays presets and authored clips on its back end.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticPreset preset) = 0;
    virtual void PlayClip(const std::string& clip) = 0;
};

} // namespace platform
