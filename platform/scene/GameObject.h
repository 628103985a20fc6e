#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/ObjectMemory.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace platform {

// A node of the scene: a name, an exact tag, its own active flag, one transform and components.
// Created and destroyed only through the world.
class GameObject final : public Object {
public:
    using ComponentList =
        std::vector<std::unique_ptr<Component>, ObjectAllocator<std::unique_ptr<Component>>>;

    // The components and children lists, and the components themselves, live in memory when given.
    explicit GameObject(std::string objectName, ObjectMemory* memory = nullptr)
        : name(std::move(objectName)), _transform(*this, memory),
          _components(ObjectAllocator<std::unique_ptr<Component>>(memory)), _memory(memory) {}
    ~GameObject() override;

    std::string name;
    std::string tag;

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool IsMarkedForDestroy() const { return _markedForDestroy; }

    // Adds a component; its OnCreate runs when the tree being built is finished (see World).
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    // This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;

    const ComponentList& Components() const { return _components; }

    // Child game object by index, or nullptr.
    GameObject* Child(int i) const;

private:
    friend class World;
    friend class UiSystem;
    void AttachComponent(std::unique_ptr<Component> component, bool hasUpdate, bool hasStart);

    Transform _transform;
    ComponentList _components;
    ObjectMemory* _memory;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _markedForDestroy = false;
    bool _destroyed = false;
    size_t _ownerIndex = 0;
    // Canvases of the UI system on this object and below it: switching or moving a subtree with
    // none cannot change which canvases are the UI's roots.
    uint32_t _canvasesBelow = 0;
};

// Whether a component type overrides a hook, so that components without per-frame work cost
// nothing per frame.
template <class T>
constexpr bool HasOwnUpdate() {
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
}
template <class T>
constexpr bool HasOwnStart() {
    return !std::is_same_v<decltype(&T::OnStart), void (Component::*)()>;
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(alignof(T) <= ObjectMemory::ALIGNMENT,
                  "a component aligned beyond the object memory's blocks");
    std::unique_ptr<T> component;
    if constexpr (sizeof...(Args) == 0 && std::is_constructible_v<T, ObjectMemory*>) {
        // A component that keeps lists of its own is given the memory to keep them in.
        component.reset(_memory != nullptr ? new (*_memory) T(_memory) : new T(nullptr));
    } else {
        component.reset(_memory != nullptr ? new (*_memory) T(std::forward<Args>(args)...)
                                           : new T(std::forward<Args>(args)...));
    }
    T& ref = *component;
    component->_typeKey = &detail::COMPONENT_TYPE_KEY<T>;
    AttachComponent(std::move(component), HasOwnUpdate<T>(), HasOwnStart<T>());
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (c->_destroyed) continue;
        if constexpr (std::is_base_of_v<Component, T> && std::is_final_v<T>) {
            if (c->_typeKey == &detail::COMPONENT_TYPE_KEY<T>) return static_cast<T*>(c.get());
        } else {
            if (auto* t = c->template CastTo<T>()) return t;
        }
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &_transform; t != nullptr; t = t->Parent()) {
        if (T* found = t->GetGameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const Transform* child : _transform.Children()) {
        if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components) {
        if (c->_destroyed) continue;
        if (auto* t = c->template CastTo<T>()) out.push_back(t);
    }
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}

} // namespace platform
