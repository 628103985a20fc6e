#pragma once
#include "platform/feedback/HapticPatterns.h"
#include "platform/feedback/Haptics.h"

#include <functional>
#include <string>

namespace platform {

// Plays presets and clips as vibration patterns through one function of the device, the way a
// browser vibrates: each call replaces whatever pattern is still running. So that a light tick
// does not cut a longer buzz short, a request is dropped while a pattern with more vibration in it
// is still playing; an equal or stronger one takes over. Clips missing from the library are
// ignored, as names that match nothing are.
class BrowserHaptics final : public Haptics {
public:
    using Vibrate = std::function<void(const VibrationPattern& pattern)>;
    // Milliseconds on a steady clock.
    using Clock = std::function<double()>;

    // An empty vibrate function makes a silent back end; an empty clock uses the steady clock.
    explicit BrowserHaptics(Vibrate vibrate, HapticPatterns patterns = {}, Clock clock = {});

    // The page's vibration (navigator.vibrate) in the web build; empty everywhere else.
    static Vibrate DeviceVibrate();

    void Play(HapticPreset preset) override;
    void PlayClip(const std::string& clip) override;

    HapticPatterns& Patterns() { return _patterns; }

private:
    void Start(const VibrationPattern& pattern);

    Vibrate _vibrate;
    HapticPatterns _patterns;
    Clock _clock;
    double _playingUntil = 0.0; // when the running pattern ends, on _clock
    int _playingOnTime = 0;     // vibration in the running pattern
};

} // namespace platform
