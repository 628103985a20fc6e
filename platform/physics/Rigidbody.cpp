/*
 * Enters the object in the world's physics as a moving body on creation and withdraws it on
 * destruction.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

void Rigidbody::OnCreate() {
    GetWorld().Physics().AddBody(GetGameObject());
}

void Rigidbody::OnDestroy() {
    GetWorld().Physics().RemoveBody(GetGameObject());
}

} // namespace platform
