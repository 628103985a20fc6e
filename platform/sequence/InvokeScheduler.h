#pragma once

namespace platform {

class World;

// Delayed calls by name.
class InvokeScheduler {
public:
    explicit InvokeScheduler(World& world) : _world(world) {}

    // Runs the calls that are due (frame phase 5, after the sequences).
    void Tick();

private:
    World& _world;
};

} // namespace platform
