#pragma once
#include "platform/audio/SoundCue.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// Every cue rendered to PCM (16-bit mono at CueSynth::SAMPLE_RATE), once, when the bank is made.
// A back end that plays sound copies what it needs from here when it opens.
class CueBank {
public:
    CueBank();

    std::span<const int16_t> Samples(SoundCue cue) const;
    double Seconds(SoundCue cue) const;
    size_t TotalSamples() const;

private:
    std::array<std::vector<int16_t>, SOUND_CUE_COUNT> _samples;
};

} // namespace platform
