#pragma once

namespace platform {

class World;

// Every running tween of one world, in a pool.
class TweenManager {
public:
    explicit TweenManager(World& world) : _world(world) {}

    // Advances every running tween by the frame's scaled time (frame phase 6).
    void Tick(float deltaTime);

private:
    World& _world;
};

} // namespace platform
