/*
 * Answers a game event with a particle spawn in the world passed in, and keeps no state between
 * calls. The positioned bursts start half a unit above the point given, so they clear the item or
 * ground there, except the board's, which starts at the point itself. The gate puff takes its
 * colour from the look found for its tag.
 */
#include "game/feedback/Effects.h"

#include "game/GateLooks.h"
#include "platform/particles/ParticleRecipes.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace game {

using platform::ParticleRecipes;
using platform::Vec3;
using platform::Vec4;

namespace {
const Vec3 ABOVE_ITEM{0.0f, 0.5f, 0.0f};
const Vec4 CRUMB_BROWN{0.85f, 0.6f, 0.35f, 1.0f};
const Vec4 COIN_GOLD{1.0f, 0.8f, 0.2f, 1.0f};
const Vec4 BOARD_LIGHT{1.0f, 0.9f, 0.5f, 1.0f};
} // namespace

Vec4 Effects::GateColour(std::string_view tag) {
    // A tag with no look falls back to all ones, plain white, so the puff still has a colour.
    const gates::GateLook* look = gates::LookOf(tag);
    return look != nullptr ? look->color : Vec4(1.0f);
}

void Effects::ItemJoined(platform::World& world, platform::Transform& item) {
    // Attached to the item's transform, not spawned at a fixed point, so the offset is passed on
    // its own.
    world.Particles().SpawnAttached(ParticleRecipes::Sparkle(), item, ABOVE_ITEM);
}

void Effects::GatePassed(platform::World& world, std::string_view tag, Vec3 at) {
    world.Particles().Spawn(ParticleRecipes::Puff(GateColour(tag)), at + ABOVE_ITEM);
}

void Effects::HazardHit(platform::World& world, Vec3 at) {
    world.Particles().Spawn(ParticleRecipes::Crumbs(CRUMB_BROWN), at + ABOVE_ITEM);
}

void Effects::SellGate(platform::World& world, Vec3 at) {
    world.Particles().Spawn(ParticleRecipes::Coins(COIN_GOLD), at + ABOVE_ITEM);
}

void Effects::Sale(platform::World& world, Vec3 at) {
    world.Particles().Spawn(ParticleRecipes::Coins(COIN_GOLD), at + ABOVE_ITEM);
}

void Effects::BoardPassed(platform::World& world, Vec3 at) {
    world.Particles().Spawn(ParticleRecipes::Burst(BOARD_LIGHT), at);
}

} // namespace game
