#pragma once
#include "platform/core/Assert.h"
#include "platform/scene/Object.h"

#include <cstdint>
#include <type_traits>

namespace platform {

const ObjectTable& TableOf(const World& world);

// A weak reference to an object, transform or component (or to an interface such a component
// implements). It reads as empty once the target is destroyed. Cheap to copy; never owns.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Bind(target); }
    Ref(T& target) { Bind(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Bind(other.Get());
    }

    T* Get() const {
        if (_table == nullptr) return nullptr;
        Object* o = _table->Resolve(_index, _generation);
        if (o == nullptr) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(o);
        } else {
            return o->CastTo<T>();
        }
    }
    T* operator->() const {
        T* t = Get();
        BAKELINE_ASSERT(t != nullptr, "reference to a missing or destroyed object");
        return t;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Every handle of the engine answers the same two questions: was it ever set, and is what it
    // names still there.
    bool IsSet() const { return _index != 0; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    // Identity of the target, also after it is gone.
    bool SameAs(const Ref& other) const {
        return _table == other._table && _index == other._index && _generation == other._generation;
    }
    friend bool operator==(const Ref& a, const Ref& b) { return a.SameAs(b); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    void Bind(T* target) {
        if (target == nullptr) return;
        const Object* o = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            o = static_cast<const Object*>(target);
        } else {
            o = dynamic_cast<const Object*>(target);
        }
        BAKELINE_ASSERT(o != nullptr && o->SlotIndex() != 0, "reference to an object that is not in a world");
        _table = &TableOf(o->GetWorld());
        _index = o->SlotIndex();
        _generation = o->SlotGeneration();
    }

    const ObjectTable* _table = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

} // namespace platform
