#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace platform {

// Bit for bit, as change checks want it: a float that compares equal may still differ in its bits
// (a signed zero lays out and transforms alike, but a NaN never compares equal, so a NaN that stays
// would count as a change every frame). Every byte takes part, as with memcmp. Compared a word at
// a time because the browser build's memcmp goes a byte at a time, and these checks run for every
// collider and every laid-out rectangle each frame.
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    if constexpr (sizeof(T) % sizeof(uint32_t) == 0) {
        constexpr std::size_t WORDS = sizeof(T) / sizeof(uint32_t);
        uint32_t x[WORDS];
        uint32_t y[WORDS];
        std::memcpy(x, &a, sizeof(T));
        std::memcpy(y, &b, sizeof(T));
        uint32_t differ = 0;
        for (std::size_t i = 0; i < WORDS; ++i)
            differ |= x[i] ^ y[i];
        return differ == 0;
    } else {
        return std::memcmp(&a, &b, sizeof(T)) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
    }
}

} // namespace platform
