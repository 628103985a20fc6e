#pragma once

namespace platform {

class Component;
class World;

// Runs the timed sequences (coroutines) of one world.
class SequenceRunner {
public:
    explicit SequenceRunner(World& world) : _world(world) {}

    // Resumes the sequences whose wait is due (frame phase 5).
    void Tick();
    // Stops every sequence owned by the component (its object was destroyed or deactivated).
    void StopOwnedBy(Component& owner);

private:
    World& _world;
};

} // namespace platform
