#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace platform {

namespace detail {
// One address per type in the program, the key of its slot: a look-up hashes a pointer, not a name.
template <class T>
inline constexpr char SINGLE_INSTANCE_KEY = 0;
} // namespace detail

// The per-world slots of the things that exist once: components published as the single instance
// of their type (the game manager, the stack owner, ...), and plain objects that live as long as
// the world (the game's global event channels). Destroying the world clears them all.
class SingleInstances {
public:
    // Component slots read as empty once their component is destroyed.
    template <class T>
    void Set(T* instance) {
        _slots[&detail::SINGLE_INSTANCE_KEY<T>] = Ref<Component>(static_cast<Component*>(instance));
    }
    // Looked up every frame by many components: a slot found once is remembered (the map's entries
    // stay where they are until Clear), so a look-up is mostly a compare and the handle's check.
    template <class T>
    T* Get() const {
        const void* key = &detail::SINGLE_INSTANCE_KEY<T>;
        Memo& memo = _memo[MemoIndex(key)];
        if (memo.key != key) {
            auto it = _slots.find(key);
            if (it == _slots.end()) return nullptr;
            memo = {key, &it->second};
        }
        return static_cast<T*>(memo.slot->Get());
    }

    // The world's one T, made on first use.
    template <class T>
    T& Shared() {
        auto& slot = _shared[&detail::SINGLE_INSTANCE_KEY<T>];
        if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }

    void Clear() {
        _slots.clear();
        _shared.clear();
        _memo.fill({});
    }

private:
    struct Memo {
        const void* key = nullptr;
        const Ref<Component>* slot = nullptr;
    };
    static constexpr size_t MEMO_SIZE = 16;
    // The keys are the addresses of one-byte constants, which the linker packs together: their low
    // bits tell them apart. Two keys on one entry only take turns, and a look-up stays right.
    static size_t MemoIndex(const void* key) { return reinterpret_cast<uintptr_t>(key) % MEMO_SIZE; }

    std::unordered_map<const void*, Ref<Component>> _slots;
    std::unordered_map<const void*, std::shared_ptr<void>> _shared;
    mutable std::array<Memo, MEMO_SIZE> _memo{};
};

} // namespace platform
