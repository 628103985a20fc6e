#pragma once
#include <cstdint>

namespace platform {

// A handle to a spawned burst: it reads as over once the burst's last particle is gone or the
// burst was stopped, also when its slot holds a newer burst since. Zero is the empty handle.
struct ParticleBurst {
    uint32_t slot = 0;
    uint32_t generation = 0;

    bool IsSet() const { return generation != 0; }
    friend bool operator==(const ParticleBurst&, const ParticleBurst&) = default;
};

} // namespace platform
