#pragma once
#include "platform/tween/Tween.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

enum class TweenSlotKind : uint8_t { Free, Tween, Sequence };

// The slots of one manager's tweens and sequences, reused through a free list. A slot's generation
// changes when it is released, so handles to what it held read as ended. Index 0 is never used, so a
// zero handle is empty.
class TweenPool {
public:
    // What the pool keeps of every tween or sequence (its timing and target live in its lane). Kept
    // small: making a tween touches only this.
    struct Slot {
        uint64_t serial = 0; // creation order
        uint32_t generation = 1;
        uint32_t lanePos = 0;
        uint32_t nextFree = 0;
        TweenSlotKind kind = TweenSlotKind::Free;
        uint8_t lane = 0;
    };
    // Sequence links, beside the slots.
    struct Links {
        uint32_t parent = 0;      // the sequence holding this tween
        uint32_t nextSibling = 0; // the part after this one in that sequence
        uint32_t current = 0;     // sequences: the part playing, or the next to play
        uint32_t last = 0;        // sequences: the last part appended
        float duration = 0.0f;    // sequences: the sum of their parts
    };

    TweenPool();

    // True when the next Acquire has to grow the pool.
    bool Full() const { return _freeHead == 0 && _slots.size() == _slots.capacity(); }
    size_t Capacity() const { return _slots.capacity(); }
    void Reserve(size_t capacity);

    uint32_t Acquire(TweenSlotKind kind);
    // Frees the slot, its callback and its links.
    void Release(uint32_t index);

    bool IsAlive(uint32_t index, uint32_t generation) const {
        return index != 0 && index < _slots.size() && _slots[index].generation == generation &&
               _slots[index].kind != TweenSlotKind::Free;
    }
    Slot* Find(uint32_t index, uint32_t generation) {
        return IsAlive(index, generation) ? &_slots[index] : nullptr;
    }

    Slot& At(uint32_t index) { return _slots[index]; }
    const Slot& At(uint32_t index) const { return _slots[index]; }
    Links& LinksOf(uint32_t index) { return _links[index]; }
    const Links& LinksOf(uint32_t index) const { return _links[index]; }
    TweenCallback& CallbackOf(uint32_t index) { return _callbacks[index]; }

    // Slots ever used (live or free), index 0 included.
    uint32_t Size() const { return static_cast<uint32_t>(_slots.size()); }
    uint32_t Live() const { return _live; }
    // The serial the next slot acquired will get.
    uint64_t NextSerial() const { return _nextSerial; }

private:
    std::vector<Slot> _slots;
    std::vector<Links> _links;
    std::vector<TweenCallback> _callbacks;
    uint32_t _freeHead = 0;
    uint32_t _live = 0;
    uint64_t _nextSerial = 1;
};

} // namespace platform
