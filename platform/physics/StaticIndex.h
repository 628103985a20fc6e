#pragma once
#include "platform/core/Math.h"
#include "platform/physics/SweepAndPrune.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The boxes that stay put (colliders of no moving body that did not change for a while), sorted
// along z once when they change, so that a moving box finds the ones it meets without the rest
// being looked at on every step.
//
// Entries are grouped into runs: trigger volumes apart from solid boxes (a solid one only meets
// a moving trigger), and by their depth along z in steps of powers of two. Within a run, a box
// that starts more than the run's deepest box before a query cannot reach it, so a query looks
// only at the boxes that start between that point and its own end; boxes whose depths differ by
// less than twice scan no more than the boxes that stand over one point of the track. A table of
// evenly spaced starts finds where to begin without searching the whole run.
//
// The moving boxes are asked about all at once, run by run: in the order of their starts along z
// (the sweep's order) the point where each one's search begins never goes back, so it moves on
// from the last box's instead of being looked up again.
class StaticIndex {
public:
    using Box = SweepAndPrune::Box;
    using Pair = SweepAndPrune::Pair;
    // A moving box asking for the entries it meets.
    struct Probe {
        Vec3 min;
        Vec3 max;
        uint32_t mover;
        bool trigger;
    };

    // Staged entries join at the next Commit, all at once (one sort of the new ones, one merge
    // with the rest). Bounds must be finite; the index must not be in the index already.
    // Room for entries of indices below count, so that staging, committing and compacting them
    // take nothing from the heap.
    void Reserve(size_t count);
    void Stage(uint32_t index, const Box& box);
    void Commit();
    // The entry is gone at once.
    void Remove(uint32_t index);
    size_t Size() const { return _items.size() - _removed; }
    // Changes whenever an entry joins or leaves: while it stays, a box that did not move meets the
    // same entries as before.
    uint64_t Version() const { return _version; }

    // Appends (probe's mover, entry) for every entry whose bounds overlap a probe's (touching
    // included); solid entries only for a trigger. Probes in any order; sorted by min.z is the
    // fast case. The pairs come run by run, each run's in the probes' order.
    void Query(const std::vector<Probe>& probes, std::vector<Pair>& pairs) const;
    // The same for one box: the faster way where boxes ask one by one anyway.
    void Query(uint32_t mover, const Vec3& min, const Vec3& max, bool trigger,
               std::vector<Pair>& pairs) const;

private:
    struct Item {
        Vec3 min;
        Vec3 max;
        uint32_t tagged; // index, and REMOVED_BIT once removed
        uint32_t run;    // solid flag above the depth class; the items' first sort key
    };
    struct Run {
        uint32_t begin;
        uint32_t end;
        uint32_t table; // first of its bucket starts in _table (buckets + 1 of them)
        uint32_t buckets;
        float origin;     // min.z of its first item
        float scale;      // buckets per unit along z; 0 puts everything in the first bucket
        float lastBucket; // buckets - 1
        float reach;      // the deepest item's depth along z, and MARGIN of it
        float last;       // the highest max.z of its items
        bool solid;
    };
    // An item's depth as computed (max.z - min.z) may be short of the true one by half a unit in
    // the last place; a run's reach adds far more than that to its deepest item's.
    static constexpr float MARGIN = 1.0f / (1 << 20);
    static constexpr uint32_t REMOVED_BIT = 0x80000000u;
    static constexpr uint32_t INDEX_MASK = 0x7fffffffu;
    static constexpr uint32_t NO_SLOT = 0xffffffffu;
    static constexpr uint32_t SOLID_RUN = 0x10000u;

    // Items a search walks from the last probe's beginning before it looks the bucket up instead.
    static constexpr int WALK_LIMIT = 8;

    static uint32_t RunOf(const Box& box);
    static uint32_t Bucket(const Run& run, float z);
    void Merge();
    void BuildRuns();
    const Item* Seek(const Run& run, float from) const;
    void QueryRun(const Run& run, const std::vector<Probe>& probes, std::vector<Pair>& pairs) const;
    void QueryRun(const Run& run, uint32_t mover, const Vec3& min, const Vec3& max,
                  std::vector<Pair>& pairs) const;

    std::vector<Item> _items; // sorted by run, then min.z, then index
    std::vector<Item> _staged;
    std::vector<Item> _merged;    // room for the next merge
    std::vector<uint32_t> _slots; // index -> position in _items
    std::vector<Run> _runs;       // in the order of _items: trigger runs first
    std::vector<uint32_t> _table; // per run and bucket, the first item in or beyond the bucket
    size_t _removed = 0;          // entries marked removed, still in _items
    uint64_t _version = 0;
};

// Inline: every moving box asks on every step.
inline uint32_t StaticIndex::Bucket(const Run& run, float z) {
    // Never decreasing in z, so an item in an earlier bucket than a point starts before it.
    const float f = (z - run.origin) * run.scale;
    if (!(f >= 1.0f)) return 0; // also below the run, and where the scale is 0
    return f >= run.lastBucket ? run.buckets - 1 : static_cast<uint32_t>(f);
}

inline void StaticIndex::Query(const std::vector<Probe>& probes, std::vector<Pair>& pairs) const {
    for (const Run& run : _runs)
        QueryRun(run, probes, pairs);
}

// The first item of the run that starts at or after `from`.
inline const StaticIndex::Item* StaticIndex::Seek(const Run& run, float from) const {
    const uint32_t* bucket = _table.data() + run.table + Bucket(run, from);
    const Item* p = _items.data() + bucket[0];
    const Item* last = _items.data() + bucket[1];
    while (p != last && p->min.z < from)
        ++p;
    return p;
}

inline void StaticIndex::QueryRun(const Run& run, const std::vector<Probe>& probes,
                                  std::vector<Pair>& pairs) const {
    const Item* end = _items.data() + run.end;
    // Where the last probe's search began, and from which point on.
    const Item* start = nullptr;
    float last = 0.0f;
    for (const Probe& probe : probes) {
        // Beside the run along z, before its first item or past its end.
        if (probe.max.z < run.origin || probe.min.z > run.last) continue;
        if (run.solid && !probe.trigger) continue;
        // No item starting before `from` reaches min.z: the reach is no less than any item's
        // depth, and rounding never decreasing, `from` is no later than where such an item starts.
        const float from = probe.min.z - run.reach;
        if (start != nullptr && from >= last) {
            // Every item before the last beginning starts before `from` as well.
            int walked = 0;
            while (start != end && start->min.z < from && ++walked < WALK_LIMIT)
                ++start;
            if (walked == WALK_LIMIT) start = Seek(run, from);
        } else {
            start = Seek(run, from);
        }
        last = from;
        for (const Item* p = start; p != end && p->min.z <= probe.max.z; ++p) {
            if (p->max.z < probe.min.z || p->min.x > probe.max.x || probe.min.x > p->max.x ||
                p->min.y > probe.max.y || probe.min.y > p->max.y)
                continue;
            if ((p->tagged & REMOVED_BIT) != 0) continue;
            pairs.push_back({probe.mover, p->tagged});
        }
    }
}

inline void StaticIndex::Query(uint32_t mover, const Vec3& min, const Vec3& max, bool trigger,
                               std::vector<Pair>& pairs) const {
    for (const Run& run : _runs) {
        if (run.solid && !trigger) break; // the solid runs come last
        QueryRun(run, mover, min, max, pairs);
    }
}

inline void StaticIndex::QueryRun(const Run& run, uint32_t mover, const Vec3& min, const Vec3& max,
                                  std::vector<Pair>& pairs) const {
    // No item starting before `from` reaches min.z, as for a batch; the bucket tells where it is.
    const float from = min.z - run.reach;
    const Item* p = Seek(run, from);
    const Item* end = _items.data() + run.end;
    for (; p != end && p->min.z <= max.z; ++p) {
        if (p->max.z < min.z || p->min.x > max.x || min.x > p->max.x || p->min.y > max.y || min.y > p->max.y)
            continue;
        if ((p->tagged & REMOVED_BIT) != 0) continue;
        pairs.push_back({mover, p->tagged});
    }
}

} // namespace platform
