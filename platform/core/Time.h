#pragma once
#include <cstdint>

namespace platform {

// Frame time of one world. The frame's delta is capped at MAX_DELTA_TIME before the time scale
// applies; non-finite and negative deltas count as 0.
class Time {
public:
    static constexpr float MAX_DELTA_TIME = 1.0f / 3.0f;
    // Due times are compared with this tolerance: frame times are floats summed into a double,
    // so fifty frames of 0.02 s fall a few 1e-8 short of one second.
    static constexpr double EPSILON = 1e-5;
    bool IsDue(double dueTime) const { return time + EPSILON >= dueTime; }

    void BeginFrame(double dt);

    float deltaTime = 0.0f;         // scaled, capped
    float unscaledDeltaTime = 0.0f; // capped
    float timeScale = 1.0f;
    double time = 0.0; // scaled time since the world began
    double unscaledTime = 0.0;
    uint64_t frameCount = 0;
};

} // namespace platform
