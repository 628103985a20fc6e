#pragma once
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace platform {

class BoxCollider;
class GameObject;
class Transform;

// Base of every behaviour attached to a game object. The world calls the hooks:
//   OnCreate   once, when the object tree it belongs to has been built (also while disabled);
//   OnEnable   whenever it becomes enabled on an active object;
//   OnStart    once, before its first Update;
//   Update     every frame while enabled on an active object;
//   OnDisable  whenever it stops being enabled on an active object;
//   OnDestroy  once, when its object is destroyed;
//   OnTrigger* when one of its object's colliders meets another (also while disabled, never while
//              the object is inactive).
// Hooks must be public so the world can tell which components have per-frame work.
namespace detail {
// One address per component type in the program: looking a component up by its exact type is a
// pointer comparison (comparing type_info may compare the mangled names).
template <class T>
inline constexpr char COMPONENT_TYPE_KEY = 0;
} // namespace detail

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const { return *_transform; }

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, created, and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(BoxCollider& /*other*/) {}
    virtual void OnTriggerStay(BoxCollider& /*other*/) {}
    virtual void OnTriggerExit(BoxCollider& /*other*/) {}

    // Running timed sequences owned by this component (kept by the sequence runner).
    int sequenceCount = 0;

private:
    friend class World;
    friend class GameObject;
    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr; // its object's, kept here so that reaching it is one load
    const void* _typeKey = nullptr;  // detail::COMPONENT_TYPE_KEY of its own type
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _live = false; // OnEnable has run without a matching OnDisable
    bool _destroyed = false;
    bool _hasUpdate = false;
};

} // namespace platform
