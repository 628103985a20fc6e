#pragma once
#include "platform/audio/SoundCue.h"

#include <span>

namespace platform {

// What a layer of a cue is made of. Tones glide in pitch; noise is shaped by a band-pass (or
// low-pass) filter whose frequency sweeps; crackle is noise cut into random grains, as of
// something falling apart.
enum class CueWave { Sine, Triangle, Brass, Noise, Crackle };

// One sounding part of a cue: a tone or a noise with its own envelope, placed in the cue's time.
struct CueLayer {
    SoundCue cue;
    CueWave wave;
    float at;     // start, seconds into the cue
    float length; // seconds; the last few milliseconds fade out
    float from;   // Hz at the start: a tone's pitch, a noise's band
    float to;     // Hz at the end (the glide or sweep is exponential)
    float gain;   // relative to the other layers of the cue
    float attack; // seconds of rise
    float decay;  // seconds for the level to fall to 1/e after the attack; 0 holds it
    float q;      // noise only: band-pass sharpness; 0 makes it a low-pass at the band's frequency
};

// The table of cue recipes: every cue is the sum of its layers, scaled so its loudest sample
// reaches the cue's peak (full scale is 1). Peaks stay well below full scale so that a few cues
// on top of one another still do not clip.
class CueRecipes {
public:
    static std::span<const CueLayer> All();
    static std::span<const CueLayer> Layers(SoundCue cue);
    static float Peak(SoundCue cue);
    // Seconds from the start of the first layer to the end of the last.
    static float Length(SoundCue cue);
};

} // namespace platform
