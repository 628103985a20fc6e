/*
 * Computes reference pair counts per step by testing every mover against every trigger. The movers
 * are split into ranges, one per thread; each thread replays its movers from their start positions
 * into its own counters, and the counters are added up at the end.
 */
#include "bench/physics/Oracle.h"

#include <algorithm>
#include <thread>

namespace bench {

namespace {

// The triggers as flat arrays, so the inner loop runs over plain floats.
struct TriggerColumns {
    // Entry k of all six arrays belongs to trigger k.
    std::vector<float> minX, maxX, minY, maxY, minZ, maxZ;

    explicit TriggerColumns(const Workload& w) {
        for (const platform::Vec3& c : w.TriggerCenter()) {
            minX.push_back(c.x - Workload::TRIGGER_HALF_X);
            maxX.push_back(c.x + Workload::TRIGGER_HALF_X);
            minY.push_back(c.y - Workload::TRIGGER_HALF_YZ);
            maxY.push_back(c.y + Workload::TRIGGER_HALF_YZ);
            minZ.push_back(c.z - Workload::TRIGGER_HALF_YZ);
            maxZ.push_back(c.z + Workload::TRIGGER_HALF_YZ);
        }
    }
};

uint32_t CountFor(const TriggerColumns& t, const platform::Vec3& p) {
    const float x0 = p.x - Workload::MOVER_HALF, x1 = p.x + Workload::MOVER_HALF;
    const float y0 = p.y - Workload::MOVER_HALF, y1 = p.y + Workload::MOVER_HALF;
    const float z0 = p.z - Workload::MOVER_HALF, z1 = p.z + Workload::MOVER_HALF;
    uint32_t count = 0;
    const size_t n = t.minX.size();
    for (size_t k = 0; k < n; ++k) {
        // Plain & evaluates all six comparisons without branching, and the result adds 0 or 1.
        count += static_cast<uint32_t>((x0 <= t.maxX[k]) & (t.minX[k] <= x1) & (y0 <= t.maxY[k]) &
                                       (t.minY[k] <= y1) & (z0 <= t.maxZ[k]) & (t.minZ[k] <= z1));
    }
    return count;
}

void CountRange(const Workload& w, const TriggerColumns& t, int steps, size_t begin, size_t end,
                std::vector<uint32_t>& counts) {
    for (size_t i = begin; i < end; ++i) {
        // A mover's path depends only on its own start, so it can be replayed through all the
        // steps alone. This is what lets the movers be divided among threads.
        platform::Vec3 p = w.MoverStart()[i];
        for (int s = 0; s < steps; ++s) {
            p.z = w.Advance(p.z);
            counts[static_cast<size_t>(s)] += CountFor(t, p);
        }
    }
}

} // namespace

std::vector<uint32_t> BruteForcePairCounts(const Workload& workload, int steps) {
    const TriggerColumns triggers(workload);
    const size_t movers = static_cast<size_t>(workload.Movers());
    // hardware_concurrency may return 0 when the number is unknown; the clamp then leaves one
    // thread.
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 16);
    // One row of counters per thread, so the workers need no lock.
    std::vector<std::vector<uint32_t>> partial(threads, std::vector<uint32_t>(static_cast<size_t>(steps), 0));
    std::vector<std::thread> workers;
    for (size_t k = 0; k < threads; ++k) {
        // Each range ends where the next begins, so no mover is lost or counted twice: 64 movers
        // on 6 threads give 0 to 10, 10 to 21 and so on up to 64.
        const size_t begin = movers * k / threads;
        const size_t end = movers * (k + 1) / threads;
        workers.emplace_back(
            [&, k, begin, end] { CountRange(workload, triggers, steps, begin, end, partial[k]); });
    }
    // The workers hold references to locals of this function, so all must finish before the sums
    // are read.
    for (std::thread& t : workers)
        t.join();
    std::vector<uint32_t> counts(static_cast<size_t>(steps), 0);
    for (const std::vector<uint32_t>& p : partial)
        for (size_t s = 0; s < counts.size(); ++s)
            counts[s] += p[s];
    return counts;
}

} // namespace bench
