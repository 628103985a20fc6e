#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

// Which of a fixed set of voices a new cue plays on: one that has finished, else the one that
// started first (its cue is the furthest along, so cutting it loses the least). Only counts; the
// back end does the playing.
class VoicePool {
public:
    static constexpr size_t VOICE_COUNT = 16;

    // The voice for a cue starting at now (seconds on the facility's clock) lasting seconds.
    size_t Take(double now, double seconds);
    // Voices still sounding at now.
    size_t Busy(double now) const;

private:
    struct Voice {
        double endsAt = 0.0;
        uint64_t started = 0; // order of Take calls; 0 for a voice never used
    };

    std::array<Voice, VOICE_COUNT> _voices{};
    uint64_t _taken = 0;
};

} // namespace platform
