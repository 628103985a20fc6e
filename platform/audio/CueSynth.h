#pragma once
#include "platform/audio/CueRecipes.h"
#include "platform/audio/SoundCue.h"

#include <cstdint>
#include <vector>

namespace platform {

// Turns a cue's recipe into 16-bit mono PCM. The noise comes from generators of its own, seeded
// from the layer's place in the table, so a cue sounds the same on every run and every machine,
// and nothing here draws from the world's random stream.
class CueSynth {
public:
    static constexpr int SAMPLE_RATE = 44100;

    static std::vector<int16_t> Render(SoundCue cue);
    // The cue as floats before it is scaled to its peak (full scale is 1).
    static std::vector<float> Mix(SoundCue cue);
};

} // namespace platform
