#include "platform/physics/PhysicsWorld.h"

namespace platform {

void PhysicsWorld::Step() {}

bool PhysicsWorld::Raycast(const Ray&, float, RaycastHit&) const {
    return false;
}

} // namespace platform
