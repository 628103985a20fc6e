#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <typeindex>
#include <unordered_map>

namespace platform {

// The per-world slots of the components that exist once (the game manager, the stack owner, ...).
// A slot reads as empty once its component is destroyed; destroying the world clears them all.
class SingleInstances {
public:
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
    void Clear() { _slots.clear(); }

private:
    std::unordered_map<std::type_index, Ref<Component>> _slots;
};

} // namespace platform
