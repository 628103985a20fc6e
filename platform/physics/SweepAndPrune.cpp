#include "platform/physics/SweepAndPrune.h"

#include "platform/core/Assert.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// Insertion moves allowed per entry and step before a full sort is cheaper.
constexpr size_t SHIFTS_PER_ENTRY = 8;
constexpr float PARKED = std::numeric_limits<float>::infinity();

} // namespace

void SweepAndPrune::Reserve(size_t count) {
    _items.reserve(count);
    _slots.reserve(count);
}

void SweepAndPrune::Insert(uint32_t index, const Box& box) {
    BAKELINE_ASSERT(index <= MAX_INDEX, "too many colliders for the broad phase");
    BAKELINE_ASSERT(box.body != REMOVED, "broad phase body id out of range");
    if (index >= _slots.size()) _slots.resize(index + 1, NO_SLOT);
    BAKELINE_ASSERT(_slots[index] == NO_SLOT, "broad phase entry inserted twice, or again before Compact");
    _slots[index] = static_cast<uint32_t>(_items.size());
    _items.push_back(Pack(index, box));
}

void SweepAndPrune::Remove(uint32_t index) {
    Item& item = _items[_slots[index]];
    // Inactive and parked at the end until Compact drops it.
    item.min = item.max = Vec3(PARKED);
    item.body = REMOVED;
    item.tagged = index;
    _slots[index] = NO_SLOT;
    ++_removed;
}

void SweepAndPrune::Compact() {
    if (_removed == 0) return;
    const auto removed = [](const Item& item) {
        return item.body == REMOVED && (item.tagged & ACTIVE_BIT) == 0;
    };
    // A sort may have written positions for removed entries; forget those first.
    for (const Item& item : _items)
        if (removed(item)) _slots[item.tagged & INDEX_MASK] = NO_SLOT;
    size_t kept = 0;
    for (const Item& item : _items) {
        if (removed(item)) continue;
        _slots[item.tagged & INDEX_MASK] = static_cast<uint32_t>(kept);
        _items[kept++] = item;
    }
    _items.resize(kept);
    _removed = 0;
}

void SweepAndPrune::FindPairs(std::vector<Pair>& pairs) {
    Sort();
    const size_t n = _items.size();
    for (size_t i = 0; i < n; ++i) {
        const Item& a = _items[i];
        if ((a.tagged & ACTIVE_BIT) == 0) continue;
        // Items are sorted by min.z, so every later one whose min.z is within a's range meets it
        // along z; the scan stops at the first that starts beyond.
        for (size_t j = i + 1; j < n && _items[j].min.z <= a.max.z; ++j) {
            const Item& b = _items[j];
            const bool bothActive = (b.tagged & ACTIVE_BIT) != 0;
            const bool oneTrigger = ((a.tagged | b.tagged) & TRIGGER_BIT) != 0;
            const bool oneMoving = (a.body | b.body) != 0;
            if (!bothActive || !oneTrigger || !oneMoving || a.body == b.body) continue;
            if (a.min.x > b.max.x || b.min.x > a.max.x || a.min.y > b.max.y || b.min.y > a.max.y) continue;
            pairs.push_back({a.tagged & INDEX_MASK, b.tagged & INDEX_MASK});
        }
    }
}

namespace {

// Ties go by index, so that the order depends on the entries alone, whichever sort ran.
template <class ItemT>
bool Before(const ItemT& a, const ItemT& b, uint32_t indexMask) {
    return a.min.z < b.min.z || (a.min.z == b.min.z && (a.tagged & indexMask) < (b.tagged & indexMask));
}

} // namespace

void SweepAndPrune::Sort() {
    size_t budget = SHIFTS_PER_ENTRY * _items.size() + 64;
    for (size_t i = 1; i < _items.size(); ++i) {
        if (!Before(_items[i], _items[i - 1], INDEX_MASK)) continue;
        const Item item = _items[i];
        size_t j = i;
        do {
            _items[j] = _items[j - 1];
            _slots[_items[j].tagged & INDEX_MASK] = static_cast<uint32_t>(j);
            --j;
        } while (j > 0 && Before(item, _items[j - 1], INDEX_MASK) && --budget > 0);
        _items[j] = item;
        _slots[item.tagged & INDEX_MASK] = static_cast<uint32_t>(j);
        if (budget == 0) {
            FullSort();
            return;
        }
    }
}

void SweepAndPrune::FullSort() {
    std::sort(_items.begin(), _items.end(),
              [](const Item& a, const Item& b) { return Before(a, b, INDEX_MASK); });
    for (size_t i = 0; i < _items.size(); ++i)
        _slots[_items[i].tagged & INDEX_MASK] = static_cast<uint32_t>(i);
}

} // namespace platform
