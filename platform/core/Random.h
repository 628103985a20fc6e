#pragma once
#include "platform/core/Math.h"

#include <cstdint>

namespace platform {

// The world's seeded generator (xoshiro128**). Same seed, same draws, on every platform.
class Random {
public:
    explicit Random(uint64_t seed = 1);

    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    // Float in [min, max], both ends reachable.
    float Range(float min, float max);
    // Float in [0, 1], both ends reachable.
    float Value();
    // A point drawn uniformly from the unit ball (length <= 1).
    Vec3 InsideUnitSphere();

private:
    uint32_t _s[4];
};

} // namespace platform
