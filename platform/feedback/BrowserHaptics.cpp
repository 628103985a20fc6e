/*
 * Turns presets and clip names into vibration patterns and hands them to one injected device
 * function. Both routes meet in Start, which remembers when the last started pattern ends and how
 * much it vibrates. From these it decides whether a new pattern may replace that one.
 */
#include "platform/feedback/BrowserHaptics.h"

#include <chrono>
#include <numeric>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace platform {

namespace {

double SteadyMilliseconds() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

BrowserHaptics::BrowserHaptics(Vibrate vibrate, HapticPatterns patterns, Clock clock)
    : _vibrate(std::move(vibrate)), _patterns(std::move(patterns)), _clock(std::move(clock)) {
    if (!_clock) _clock = SteadyMilliseconds;
}

BrowserHaptics::Vibrate BrowserHaptics::DeviceVibrate() {
#ifdef __EMSCRIPTEN__
    return [](const VibrationPattern& pattern) {
        // The call takes a mutable array; the pattern is small, a copy costs nothing.
        VibrationPattern steps = pattern;
        emscripten_vibrate_pattern(steps.data(), static_cast<int>(steps.size()));
    };
#else
    return {};
#endif
}

void BrowserHaptics::Play(HapticPreset preset) {
    Start(HapticPatterns::Preset(preset));
}

void BrowserHaptics::PlayClip(const std::string& clip) {
    if (const VibrationPattern* pattern = _patterns.Clip(clip)) Start(*pattern);
}

void BrowserHaptics::Start(const VibrationPattern& pattern) {
    if (!_vibrate) return;
    const double now = _clock();
    const int onTime = HapticPatterns::OnTime(pattern);
    // Success vibrates 80 ms over 140 ms: 100 ms in, a LightImpact of 12 ms is dropped, while a
    // Failure of 210 ms replaces it.
    if (now < _playingUntil && onTime < _playingOnTime) return;
    _vibrate(pattern);
    // The end counts the pauses too, unlike the on-time.
    _playingUntil = now + std::accumulate(pattern.begin(), pattern.end(), 0.0);
    _playingOnTime = onTime;
}

} // namespace platform
