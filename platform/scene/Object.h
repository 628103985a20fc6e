#pragma once
#include "platform/core/Assert.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class ObjectMemory;
class World;

namespace detail {
// One address per type asked for through Object::CastTo.
template <class T>
inline constexpr char CAST_KEY = 0;
} // namespace detail

// Base of everything a weak reference can point at: game objects, transforms and components.
// Each lives in one slot of its world's object table; the slot's generation changes when the
// object is destroyed, so old references read as empty.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Objects made by the world live in its object memory (`new (memory) T(...)`); any other
    // `new` takes the heap. Either way a plain `delete` (a std::unique_ptr) hands the block back to
    // where it came from.
    static void* operator new(std::size_t bytes);
    static void* operator new(std::size_t bytes, ObjectMemory& memory);
    static void operator delete(void* object, std::size_t bytes) noexcept;
    static void operator delete(void* object, ObjectMemory& memory) noexcept; // a constructor threw

    World& GetWorld() const { return *_world; }
    uint32_t SlotIndex() const { return _slot; }
    uint32_t SlotGeneration() const { return _generation; }

    // This object as a T (an interface it implements, a base of its type), or nullptr: the answer
    // of dynamic_cast, which walks the type information (and may compare type names) on every call,
    // kept for the last type asked. The stack reads its items through interface references every
    // frame. Not for use while the object is being built or torn down, when its type is not its own.
    template <class T>
    T* CastTo() const {
        if (_castKey != &detail::CAST_KEY<T>) {
            _castTarget =
                const_cast<void*>(static_cast<const void*>(dynamic_cast<T*>(const_cast<Object*>(this))));
            _castKey = &detail::CAST_KEY<T>;
        }
        return static_cast<T*>(_castTarget);
    }

private:
    friend class ObjectTable;
    World* _world = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
    mutable const void* _castKey = nullptr;
    mutable void* _castTarget = nullptr;
};

// The slots of one world. Index 0 is never used, so a zero reference is empty.
class ObjectTable {
public:
    ObjectTable();

    // Inline: every object, transform and component made or destroyed passes here, several times
    // for each object of a pop-up.
    void Register(Object& object, World& world) {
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
    void Unregister(Object& object) {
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

    Object* Resolve(uint32_t index, uint32_t generation) const {
        if (index == 0 || index >= _entries.size()) return nullptr;
        const Entry& e = _entries[index];
        return e.generation == generation ? e.object : nullptr;
    }
    uint32_t LiveCount() const { return _live; }

private:
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    std::vector<Entry> _entries;
    uint32_t _freeHead = 0;
    uint32_t _live = 0;

public:
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;
};

} // namespace platform
