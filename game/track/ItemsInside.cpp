/*
 * Tracks which stacked items are inside a volume, in a list of fixed capacity. Stay adds an entry
 * or forgets one that is no longer live, Exit removes one, and ForgetGone clears out entries that
 * ended without an exit. When Stay or Prune removes the last entry, _occupied remains set, which
 * lets ForgetGone report the emptying exactly once.
 */
#include "game/track/ItemsInside.h"

#include "game/stack/StackableCube.h"
#include "game/stack/Stacker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace game {

namespace {

bool InTheStack(StackableCube& item) {
    Stacker* owner = Stacker::instance(item.GetWorld());
    if (owner == nullptr) return false;
    const IStackable* self = &item;
    for (const platform::Ref<IStackable>& entry : owner->Stacks())
        if (entry.Get() == self) return true;
    return false;
}

} // namespace

bool ItemsInside::Stay(platform::BoxCollider& other) {
    auto* item = other.GetGameObject().GetComponent<StackableCube>();
    const Entry entry{&other, item};
    if (item == nullptr || !Live(entry)) {
        Forget(other);
        return false;
    }
    for (size_t i = 0; i < _count; ++i)
        if (_entries[i].collider == &other) return true;
    // A full list first loses its dead entries; if all are live, the oldest, at index 0, makes
    // room.
    if (_count == CAPACITY) Prune();
    if (_count == CAPACITY) RemoveAt(0);
    _entries[_count++] = entry;
    _occupied = true;
    return true;
}

bool ItemsInside::Exit(const platform::BoxCollider& other) {
    if (!Forget(other)) return false;
    if (_count == 0) _occupied = false;
    return true;
}

bool ItemsInside::ForgetGone() {
    Prune();
    if (_count > 0 || !_occupied) return false;
    _occupied = false;
    return true;
}

void ItemsInside::Prune() {
    // Walks backwards because RemoveAt shifts later entries down, and a forward pass would skip
    // one.
    for (size_t i = _count; i-- > 0;)
        if (!Live(_entries[i])) RemoveAt(i);
}

bool ItemsInside::Live(const Entry& entry) {
    platform::BoxCollider* collider = entry.collider.Get();
    StackableCube* item = entry.item.Get();
    return collider != nullptr && item != nullptr && collider->IsActiveAndEnabled() && InTheStack(*item);
}

bool ItemsInside::Forget(const platform::BoxCollider& collider) {
    for (size_t i = 0; i < _count; ++i) {
        if (_entries[i].collider == &collider) {
            RemoveAt(i);
            return true;
        }
    }
    return false;
}

void ItemsInside::RemoveAt(size_t i) {
    // Needs i below _count. Removing index 0 of three moves the other two down in order and clears
    // slot 2.
    for (; i + 1 < _count; ++i)
        _entries[i] = _entries[i + 1];
    _entries[--_count] = Entry{};
}

} // namespace game
