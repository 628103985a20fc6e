/*
 * Hands every caller in a world the same set of channels, taken from the world's instance
 * registry.
 */
#include "game/flow/Events.h"

#include "platform/scene/World.h"

namespace CustomEventSystem {

Events& Events::Of(platform::World& world) {
    return world.Instances().Shared<Events>();
}

} // namespace CustomEventSystem
