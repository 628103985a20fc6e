#pragma once
#include "bench/physics/Workload.h"

#include <cstdint>
#include <vector>

namespace bench {

// Overlapping (mover, trigger) pairs on each of the first `steps` steps of a workload, found by
// testing every mover against every trigger (closed intervals: touching counts). Spread over the
// machine's cores; the largest workloads take seconds.
std::vector<uint32_t> BruteForcePairCounts(const Workload& workload, int steps);

} // namespace bench
