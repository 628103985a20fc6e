#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace platform {

// The per-world slots of the things that exist once: components published as the single instance
// of their type (the game manager, the stack owner, ...), and plain objects that live as long as
// the world (the game's global event channels). Destroying the world clears them all.
class SingleInstances {
public:
    // Component slots read as empty once their component is destroyed.
    template <class T>
    void Set(T* instance) {
        _slots[std::type_index(typeid(T))] = Ref<Component>(static_cast<Component*>(instance));
    }
    template <class T>
    T* Get() const {
        auto it = _slots.find(std::type_index(typeid(T)));
        if (it == _slots.end()) return nullptr;
        return static_cast<T*>(it->second.Get());
    }

    // The world's one T, made on first use.
    template <class T>
    T& Shared() {
        auto& slot = _shared[std::type_index(typeid(T))];
        if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }

    void Clear() {
        _slots.clear();
        _shared.clear();
    }

private:
    std::unordered_map<std::type_index, Ref<Component>> _slots;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _shared;
};

} // namespace platform
