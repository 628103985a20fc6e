#pragma once
#include "platform/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The broad phase among the boxes that move: sort-and-sweep along z (the run direction, where the
// scene is long). Boxes that stay put are kept apart, in a StaticIndex. Entries
// are named by the caller's indices and kept in one packed array sorted by the start of their
// bounds along z; the caller updates only the entries that changed. Each step re-sorts that array
// by insertion, which costs one comparison per entry while the scene moves coherently; when too
// much moved at once (a level was just built) it falls back to a full sort.
class SweepAndPrune {
public:
    // What the broad phase knows of one collider.
    struct Box {
        static constexpr uint8_t ACTIVE = 1; // takes part in contacts this step
        static constexpr uint8_t TRIGGER = 2;

        Vec3 min{0.0f};
        Vec3 max{0.0f};
        uint32_t body = 0; // the moving body the collider belongs to; 0 for none, below REMOVED
        uint8_t flags = 0;
    };
    struct Pair {
        uint32_t a;
        uint32_t b;
    };
    static constexpr uint32_t MAX_INDEX = 0x3fffffffu;

    // Bounds must be finite or +infinity (an inactive entry may park there, at the end).
    // Room for entries of indices below count, so that inserting them takes nothing from the heap.
    void Reserve(size_t count);
    void Insert(uint32_t index, const Box& box);
    void Update(uint32_t index, const Box& box);
    // The entry is gone at once; its index may be inserted again after the next Compact, which
    // frees the space of every removed entry.
    void Remove(uint32_t index);
    void Compact();
    size_t Size() const { return _items.size() - _removed; }

    // Appends every pair of active entries whose bounds overlap (touching included) and that the
    // contact rules allow: at least one trigger, at least one moving body, not both of one body.
    // Each pair once, in sweep order. Allocates only while its buffers grow.
    void FindPairs(std::vector<Pair>& pairs);
    // Calls visit(index, min, max, trigger) for every active entry of a moving body, in sweep order.
    template <class Visit>
    void ForEachMoving(Visit&& visit) const;

private:
    // One entry, packed for the inner loop.
    struct Item {
        Vec3 min;
        Vec3 max;
        uint32_t body;
        uint32_t tagged; // index, and the flags in the top bits
    };
    static constexpr uint32_t ACTIVE_BIT = 0x80000000u;
    static constexpr uint32_t TRIGGER_BIT = 0x40000000u;
    static constexpr uint32_t INDEX_MASK = MAX_INDEX;
    static constexpr uint32_t NO_SLOT = 0xffffffffu;
    static constexpr uint32_t REMOVED = 0xffffffffu; // body of a removed entry

    static uint32_t Tagged(uint32_t index, uint8_t flags);
    static Item Pack(uint32_t index, const Box& box);
    void Sort();
    void FullSort();

    std::vector<Item> _items;     // sorted by min.z, then index, after each Sort
    std::vector<uint32_t> _slots; // index -> position in _items
    size_t _removed = 0;          // entries waiting for Compact
};

inline uint32_t SweepAndPrune::Tagged(uint32_t index, uint8_t flags) {
    uint32_t tagged = index;
    if ((flags & Box::ACTIVE) != 0) tagged |= ACTIVE_BIT;
    if ((flags & Box::TRIGGER) != 0) tagged |= TRIGGER_BIT;
    return tagged;
}

inline SweepAndPrune::Item SweepAndPrune::Pack(uint32_t index, const Box& box) {
    return {box.min, box.max, box.body, Tagged(index, box.flags)};
}

inline void SweepAndPrune::Update(uint32_t index, const Box& box) {
    // Field by field: an item packed apart and copied in whole is read back before its stores
    // have landed, which stalls.
    Item& item = _items[_slots[index]];
    item.min = box.min;
    item.max = box.max;
    item.body = box.body;
    item.tagged = Tagged(index, box.flags);
}

template <class Visit>
void SweepAndPrune::ForEachMoving(Visit&& visit) const {
    for (const Item& item : _items) {
        if ((item.tagged & ACTIVE_BIT) == 0 || item.body == 0) continue; // removed ones are inactive
        visit(item.tagged & INDEX_MASK, item.min, item.max, (item.tagged & TRIGGER_BIT) != 0);
    }
}

} // namespace platform
