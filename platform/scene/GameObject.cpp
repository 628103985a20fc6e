#include "platform/scene/GameObject.h"

#include "platform/scene/World.h"

namespace platform {

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    GetWorld().OnActiveChanged(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, bool hasUpdate, bool hasStart) {
    component->_gameObject = this;
    component->_transform = &_transform;
    Component& ref = *component;
    // Room for two from the first: the smallest block of the object memory holds two as well as
    // one, and an object with a second component (a rectangle and its canvas or image) then
    // moves its list one time fewer.
    if (_components.capacity() == 0) _components.reserve(2);
    _components.push_back(std::move(component));
    GetWorld().OnComponentAttached(ref, hasUpdate, hasStart);
}

GameObject* GameObject::Child(int i) const {
    Transform* t = _transform.Child(i);
    return t != nullptr ? &t->GetGameObject() : nullptr;
}

} // namespace platform
