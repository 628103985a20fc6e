#include "platform/physics/BoxCollider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

void BoxCollider::OnCreate() {
    GetWorld().Physics().Register(*this);
}

void BoxCollider::OnEnable() {
    GetWorld().Physics().MarkChanged(*this);
}

void BoxCollider::OnDisable() {
    GetWorld().Physics().EndContacts(*this);
}

void BoxCollider::OnDestroy() {
    GetWorld().Physics().Unregister(*this);
}

void BoxCollider::Changed() {
    // Before OnCreate the physics does not know the collider yet; it refreshes it when it does.
    if (_proxy != NO_PROXY) GetWorld().Physics().MarkChanged(*this);
}

OrientedBox BoxCollider::WorldBox() const {
    return WorldBox(GetTransform(), center, size);
}

} // namespace platform
