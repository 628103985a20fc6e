#pragma once
#include "platform/core/Math.h"

namespace platform {

class BoxCollider;
class World;
struct Ray;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vec3 point{0.0f};
    float distance = 0.0f;
};

// Box colliders, trigger contacts and ray picking of one world.
class PhysicsWorld {
public:
    static constexpr float FIXED_DELTA_TIME = 0.02f;
    static constexpr int MAX_STEPS_PER_FRAME = 8;

    explicit PhysicsWorld(World& world) : _world(world) {}

    // One fixed step: contacts from the current transforms, then their notices.
    void Step();

    // Nearest enabled collider on an active object hit by the ray within maxDistance.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

private:
    World& _world;
};

} // namespace platform
