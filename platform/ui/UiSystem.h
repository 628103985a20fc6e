#pragma once

namespace platform {

struct PointerState;
class World;

// Canvases and the routing of pointer presses to buttons.
class UiSystem {
public:
    explicit UiSystem(World& world) : _world(world) {}

    // Routes this frame's pointer state to the buttons (frame phase 2).
    void Route(const PointerState& pointer);

private:
    World& _world;
};

} // namespace platform
