#pragma once
#include "platform/feedback/Haptics.h"

#include <string>
#include <vector>

namespace platform {

// Keeps every played preset and clip, in order (tests, the driver's event log).
class RecordingHaptics final : public Haptics {
public:
    struct Entry {
        bool isClip = false;
        HapticPreset preset = HapticPreset::Selection;
        std::string clip;
    };

    void Play(HapticPreset preset) override { entries.push_back({false, preset, {}}); }
    void PlayClip(const std::string& clip) override {
        entries.push_back({true, HapticPreset::Selection, clip});
    }

    std::vector<Entry> entries;
};

} // namespace platform
