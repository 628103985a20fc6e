#pragma once
#include <cstdint>

namespace platform {

// Frame time of one world. The frame's delta is capped at MAX_DELTA_TIME before the time scale
// applies; non-finite and negative deltas count as 0.
class Time {
public:
    static constexpr float MAX_DELTA_TIME = 1.0f / 3.0f;

    void BeginFrame(double dt);

    float deltaTime = 0.0f;         // scaled, capped
    float unscaledDeltaTime = 0.0f; // capped
    float timeScale = 1.0f;
    double time = 0.0; // scaled time since the world began
    double unscaledTime = 0.0;
    uint64_t frameCount = 0;
};

} // namespace platform
