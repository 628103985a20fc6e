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
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    uint32_t _s[4];
};

// The draws are inline: particle bursts make a dozen of them per particle, and a call each would
// cost more than the draw.
inline uint32_t Random::NextU32() {
    const uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    const uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

inline int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Lemire's multiply-shift; the bias for spans this small is far below anything visible.
    const uint64_t pick = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(pick));
}

inline float Random::Value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

inline float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

inline Vec3 Random::InsideUnitSphere() {
    for (;;) {
        // One draw per statement: the arguments of one call are evaluated in an order each compiler
        // chooses, and every build must draw alike. z first, as the desktop build always drew them.
        const float z = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float x = Range(-1.0f, 1.0f);
        const Vec3 p(x, y, z);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

} // namespace platform
