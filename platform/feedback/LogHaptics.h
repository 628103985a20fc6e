#pragma once
#include "platform/core/Log.h"
#include "platform/feedback/Haptics.h"

#include <string>

namespace platform {

// Writes one information line per played preset or clip: "haptics: MediumImpact",
// "haptics: clip q3". For machines without a vibration motor (desktop, headless runs).
class LogHaptics final : public Haptics {
public:
    // The log must outlive this back end.
    explicit LogHaptics(Log& log) : _log(log) {}

    void Play(HapticPreset preset) override;
    void PlayClip(const std::string& clip) override;

private:
    Log& _log;
};

} // namespace platform
