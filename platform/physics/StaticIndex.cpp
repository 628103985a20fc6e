/*
 * Builds and maintains the sorted array that the inline queries in the header read. New boxes wait
 * in _staged until Commit sorts them and merges them into _items; a removal only marks its item,
 * and a later Merge drops it. Merge moves items, so it rewrites _slots and must be followed by
 * BuildRuns, whose runs and bucket table hold positions in _items.
 */
#include "platform/physics/StaticIndex.h"

#include "platform/core/Assert.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr uint32_t ZERO_DEPTH_CLASS = 0;
constexpr uint32_t DEPTH_CLASS_BIAS = 200; // above -ilogb of the smallest normal float
constexpr uint32_t INFINITE_DEPTH_CLASS = 400;
// Room for runs (a kind of box, trigger or solid, and a class of depth): a level has a handful.
constexpr size_t RUN_ROOM = 32;

template <class ItemT>
bool Before(const ItemT& a, const ItemT& b) {
    if (a.run != b.run) return a.run < b.run;
    if (a.min.z != b.min.z) return a.min.z < b.min.z;
    // Merge skips marked items before it compares, so this is the plain index here and breaks ties
    // the same way every time.
    return a.tagged < b.tagged;
}

} // namespace

uint32_t StaticIndex::RunOf(const Box& box) {
    const float depth = box.max.z - box.min.z;
    uint32_t depthClass = ZERO_DEPTH_CLASS;
    if (std::isinf(depth)) {
        depthClass = INFINITE_DEPTH_CLASS;
    } else if (depth >= std::numeric_limits<float>::min()) {
        // A depth of 3 has exponent 1 and lands in class 201, together with all depths from 2 up
        // to but not including 4. Zero and subnormal depths stay in class 0.
        depthClass = static_cast<uint32_t>(std::ilogb(depth) + static_cast<int>(DEPTH_CLASS_BIAS));
    }
    return ((box.flags & Box::TRIGGER) != 0 ? 0 : SOLID_RUN) | depthClass;
}

void StaticIndex::Reserve(size_t count) {
    _items.reserve(count);
    _staged.reserve(count);
    _merged.reserve(count);
    _slots.reserve(count);
    // A bucket per item and one more per run; the runs are the few kinds of box.
    _runs.reserve(RUN_ROOM);
    _table.reserve(count + RUN_ROOM);
}

void StaticIndex::Stage(uint32_t index, const Box& box) {
    BAKELINE_ASSERT(index <= INDEX_MASK, "too many colliders for the static index");
    BAKELINE_ASSERT(index >= _slots.size() || _slots[index] == NO_SLOT, "static index entry added twice");
    _staged.push_back({box.min, box.max, index, RunOf(box)});
}

void StaticIndex::Commit() {
    // With nothing staged the version stays as it is, so results kept from earlier queries still
    // hold.
    if (_staged.empty()) return;
    ++_version;
    std::sort(_staged.begin(), _staged.end(), [](const Item& a, const Item& b) { return Before(a, b); });
    Merge();
    BuildRuns();
}

void StaticIndex::Remove(uint32_t index) {
    BAKELINE_ASSERT(index < _slots.size() && _slots[index] != NO_SLOT, "static index entry removed twice");
    // The compaction below would merge _staged too, and only Commit sorts it.
    BAKELINE_ASSERT(_staged.empty(), "static index entry removed between Stage and Commit");
    // The item keeps its place and bounds, so runs and table stay valid; queries skip it by this
    // bit.
    _items[_slots[index]].tagged |= REMOVED_BIT;
    _slots[index] = NO_SLOT;
    ++_removed;
    ++_version;
    // Compacted once half of it is gone, so that removals cost a constant each over time.
    if (2 * _removed > _items.size()) {
        // With 10 items the sixth removal gets here (12 > 10), the fifth does not.
        Merge();
        BuildRuns();
    }
}

void StaticIndex::Merge() {
    _merged.clear();
    size_t i = 0;
    size_t j = 0;
    while (i < _items.size() || j < _staged.size()) {
        if (i < _items.size() && (_items[i].tagged & REMOVED_BIT) != 0) {
            ++i;
        } else if (j == _staged.size() || (i < _items.size() && Before(_items[i], _staged[j]))) {
            _merged.push_back(_items[i++]);
        } else {
            _merged.push_back(_staged[j++]);
        }
    }
    _items.swap(_merged);
    _staged.clear();
    _removed = 0;
    for (size_t k = 0; k < _items.size(); ++k) {
        const uint32_t index = _items[k].tagged;
        // Indices may have gaps; those passed over read as NO_SLOT.
        if (index >= _slots.size()) _slots.resize(index + 1, NO_SLOT);
        _slots[index] = static_cast<uint32_t>(k);
    }
}

void StaticIndex::BuildRuns() {
    _runs.clear();
    _table.clear();
    for (size_t begin = 0; begin < _items.size();) {
        size_t end = begin;
        float window = 0.0f;
        float last = _items[begin].max.z;
        while (end < _items.size() && _items[end].run == _items[begin].run) {
            window = std::max(window, _items[end].max.z - _items[end].min.z);
            last = std::max(last, _items[end].max.z);
            ++end;
        }
        Run run{};
        run.begin = static_cast<uint32_t>(begin);
        run.end = static_cast<uint32_t>(end);
        run.table = static_cast<uint32_t>(_table.size());
        run.buckets = static_cast<uint32_t>(end - begin);
        run.origin = _items[begin].min.z;
        run.reach = window + window * MARGIN;
        run.last = last;
        run.solid = (_items[begin].run & SOLID_RUN) != 0;
        // Starts at 0, 1, 2 and 10 give 4 buckets over a span of 10, a scale of 0.4. The first
        // three items fall in bucket 0 and the last in bucket 3, so with begin at 0 the table
        // reads 0, 3, 3, 3, 4.
        const float span = _items[end - 1].min.z - run.origin;
        const float scale = static_cast<float>(run.buckets) / span;
        // The span is 0 when all items start at one z, and a tiny span can make the quotient
        // infinite; both use the single-bucket case.
        run.scale = span > 0.0f && std::isfinite(scale) ? scale : 0.0f;
        run.lastBucket = static_cast<float>(run.buckets - 1);
        // The first item of each bucket, or of the next non-empty one; one more at the end.
        size_t k = begin;
        for (uint32_t b = 0; b < run.buckets; ++b) {
            while (k < end && Bucket(run, _items[k].min.z) < b)
                ++k;
            _table.push_back(static_cast<uint32_t>(k));
        }
        // Seek reads the entry after its bucket as the end of its scan, so the last bucket needs
        // one too.
        _table.push_back(static_cast<uint32_t>(end));
        _runs.push_back(run);
        begin = end;
    }
}

} // namespace platform
