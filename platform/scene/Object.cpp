#include "platform/scene/Object.h"

#include "platform/core/Assert.h"

namespace platform {

ObjectTable::ObjectTable() {
    _entries.reserve(1024);
    _entries.emplace_back(); // slot 0 stays empty
}

void ObjectTable::Register(Object& object, World& world) {
    BAKELINE_ASSERT(object._slot == 0, "object registered twice");
    uint32_t index = _freeHead;
    if (index != 0) {
        _freeHead = _entries[index].nextFree;
    } else {
        index = static_cast<uint32_t>(_entries.size());
        _entries.emplace_back();
    }
    Entry& e = _entries[index];
    e.object = &object;
    e.nextFree = 0;
    object._world = &world;
    object._slot = index;
    object._generation = e.generation;
    ++_live;
}

void ObjectTable::Unregister(Object& object) {
    if (object._slot == 0) return;
    Entry& e = _entries[object._slot];
    e.object = nullptr;
    ++e.generation;
    if (e.generation == 0) e.generation = 1; // zero stays the empty generation
    e.nextFree = _freeHead;
    _freeHead = object._slot;
    object._slot = 0;
    --_live;
}

} // namespace platform
