#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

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
    template <class T>
    T* Get() const {
        auto it = _slots.find(&detail::SINGLE_INSTANCE_KEY<T>);
        if (it == _slots.end()) return nullptr;
        return static_cast<T*>(it->second.Get());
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
    }

private:
    std::unordered_map<const void*, Ref<Component>> _slots;
    std::unordered_map<const void*, std::shared_ptr<void>> _shared;
};

} // namespace platform
