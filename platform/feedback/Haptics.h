#pragma once
#include <string>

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

// The haptics facility: plays presets and authored clips on its back end.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticPreset preset) = 0;
    virtual void PlayClip(const std::string& clip) = 0;
};

} // namespace platform
