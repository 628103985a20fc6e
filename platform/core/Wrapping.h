#pragma once
#include <cstdint>

namespace platform {

// Plain 32-bit integer addition that wraps around, as the game's money does, instead of
// overflowing into undefined behaviour.
constexpr int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

constexpr int32_t WrappingSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

} // namespace platform
