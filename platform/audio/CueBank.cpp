/*
 * Renders the cues up front in the constructor, so the getters only read stored samples.
 */
#include "platform/audio/CueBank.h"

#include "platform/audio/CueSynth.h"

namespace platform {

CueBank::CueBank() {
    for (size_t i = 0; i < SOUND_CUE_COUNT; ++i)
        _samples[i] = CueSynth::Render(static_cast<SoundCue>(i));
}

// The span views the bank's own storage, so it must not be used after the bank is destroyed.
std::span<const int16_t> CueBank::Samples(SoundCue cue) const {
    return _samples[static_cast<size_t>(cue)];
}

double CueBank::Seconds(SoundCue cue) const {
    return static_cast<double>(Samples(cue).size()) / CueSynth::SAMPLE_RATE;
}

size_t CueBank::TotalSamples() const {
    size_t total = 0;
    for (const std::vector<int16_t>& samples : _samples)
        total += samples.size();
    return total;
}

} // namespace platform
