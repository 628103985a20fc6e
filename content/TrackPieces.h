#pragma once
// The pieces of a level file as scene objects under the level root: each with its trigger volume,
// tag and components as the game expects them, and a look of its own.
#include "content/LevelBuilder.h"

namespace platform {
class GameObject;
class World;
} // namespace platform

namespace content {

// Gates are trigger volumes this deep along the run and this tall.
constexpr float GATE_DEPTH = 0.6f;
constexpr float GATE_HEIGHT = 3.0f;
// Pits reach this far in from the edge of the track.
constexpr float PIT_WIDTH = 1.6f;
// Abyss volumes reach this far out from the edge of the track.
constexpr float ABYSS_REACH = 9.0f;

platform::GameObject& BuildGate(platform::World& world, platform::GameObject& level, const GatePiece& piece,
                                const LevelKit& kit);
platform::GameObject& BuildObstacle(platform::World& world, platform::GameObject& level,
                                    const ObstaclePiece& piece);
platform::GameObject& BuildPit(platform::World& world, platform::GameObject& level, const PitPiece& piece);
// Both sides of the track; returns the left one.
platform::GameObject& BuildAbyss(platform::World& world, platform::GameObject& level,
                                 const AbyssPiece& piece);
platform::GameObject& BuildSellGate(platform::World& world, platform::GameObject& level,
                                    const SellPiece& piece);
// Returns the hand's root (the animator the grab plays on); its child carries the HandFree volume.
platform::GameObject& BuildHand(platform::World& world, platform::GameObject& level, const HandPiece& piece);

} // namespace content
