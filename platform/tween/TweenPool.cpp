/*
 * Keeps three parallel vectors at one length, so one index reaches a slot, its links and its
 * callback; released slots chain through nextFree and are handed out again, newest first, before
 * the vectors grow.
 */
#include "platform/tween/TweenPool.h"

namespace platform {

TweenPool::TweenPool() {
    _slots.emplace_back();
    _links.emplace_back();
    _callbacks.emplace_back();
}

void TweenPool::Reserve(size_t capacity) {
    _slots.reserve(capacity);
    _links.reserve(capacity);
    _callbacks.reserve(capacity);
}

uint32_t TweenPool::Acquire(TweenSlotKind kind) {
    uint32_t index = _freeHead;
    if (index != 0) {
        _freeHead = _slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
        _links.emplace_back();
        _callbacks.emplace_back();
    }
    Slot& slot = _slots[index];
    slot.kind = kind;
    // A reused slot gets a fresh serial, because its index says nothing about creation order.
    slot.serial = _nextSerial++;
    ++_live;
    return index;
}

void TweenPool::Release(uint32_t index) {
    Slot& slot = _slots[index];
    _callbacks[index].Reset();
    _links[index] = Links();
    slot.kind = TweenSlotKind::Free;
    if (++slot.generation == 0) slot.generation = 1; // zero is the empty handle's
    slot.nextFree = _freeHead;
    _freeHead = index;
    --_live;
}

} // namespace platform
