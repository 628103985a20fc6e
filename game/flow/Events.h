#pragma once
#include "game/flow/Event.h"
#include "game/stack/IStackable.h"

namespace platform {
class World;
}

namespace CustomEventSystem {

// The game's global channels, one set per world.
struct Events {
    // Carries an item from the track objects that want it dropped to the stack owner.
    Event<game::IStackable*> OnObstacleCollision;
    // Raised by the game manager on every frame of the start state, once its own work is done: the
    // café zones read back what was bought.
    Event<> OnStartState;

    static Events& Of(platform::World& world);
};

} // namespace CustomEventSystem
