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

    static Events& Of(platform::World& world);
};

} // namespace CustomEventSystem
