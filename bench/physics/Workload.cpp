/*
 * Lays out a workload's start positions, movers drawn from a seeded generator and triggers by
 * formula, and names it by its two counts.
 */
#include "bench/physics/Workload.h"

#include <fmt/format.h>
#include <random>

namespace bench {

Workload::Workload(int movers, int triggers, uint32_t seed)
    : _length(SPACING * static_cast<float>(triggers)) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> x(-1.5f, 1.5f);
    std::uniform_real_distribution<float> z(0.0f, _length);
    _moverStart.reserve(static_cast<size_t>(movers));
    for (int i = 0; i < movers; ++i)
        _moverStart.emplace_back(x(rng), 0.0f, z(rng));
    _triggerCenter.reserve(static_cast<size_t>(triggers));
    // Trigger k = 4 lands at x = 0 and z = 9, the middle of its 2-unit stretch.
    for (int k = 0; k < triggers; ++k)
        _triggerCenter.emplace_back(0.5f * static_cast<float>(k % 3 - 1), 0.0f,
                                    SPACING * static_cast<float>(k) + 1.0f);
}

std::string Workload::Name() const {
    return fmt::format("W({},{})", Movers(), Triggers());
}

} // namespace bench
