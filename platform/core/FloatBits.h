#pragma once
#include <cstdint>
#include <cstring>

namespace platform {

// The bits of a float, as std::bit_cast gives them (which the browser build's library lacks).
inline uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace platform
