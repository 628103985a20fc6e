#pragma once
#include "platform/core/Math.h"

#include <string_view>

namespace platform {
class Transform;
class World;
} // namespace platform

namespace game {

// The game's particle bursts, beside its sounds and haptics: what the player sees happen at each
// event. The bursts draw from the particle system's own random stream, never the game's, so they
// change nothing the game does; the headless front ends simulate them without drawing.
class Effects final {
public:
    // A small sparkle on the item that joined the stack.
    static void ItemJoined(platform::World& world, platform::Transform& item);
    // A puff in the gate's own colour where the item changed.
    static void GatePassed(platform::World& world, std::string_view tag, platform::Vec3 at);
    // Crumbs of the item a hazard hit.
    static void HazardHit(platform::World& world, platform::Vec3 at);
    // Coins where a sell gate took an item.
    static void SellGate(platform::World& world, platform::Vec3 at);
    // A burst of coins at a café that paid for its cakes.
    static void Sale(platform::World& world, platform::Vec3 at);
    // A burst where an elevator board lights up.
    static void BoardPassed(platform::World& world, platform::Vec3 at);

    // The colour of the gate with this tag (its sign's colour).
    static platform::Vec4 GateColour(std::string_view tag);
};

} // namespace game
