#pragma once
// The player and the main camera. The player object carries the trigger volume and the stack
// owner; its first child is the body (tagged "Graphics", with the hand as its first child and a
// chef's hat as its second), its second child the stack holder, its third the follow target the
// stack lines up ahead of. The camera follows the player through its position constraint.
#include "content/ItemBuilder.h"
#include "content/SceneParts.h"
#include "platform/core/Math.h"

namespace content {

// Where the first stacked item rides, in the player's space: far enough ahead that the player's
// own trigger volume never reaches the stack, low enough that the stack reads as carried.
inline const platform::Vec3 FOLLOW_TARGET{0.0f, 0.35f, 2.0f};
// The player's trigger volume (its centre and size, in the player's space).
inline const platform::Vec3 PLAYER_VOLUME_CENTER{0.0f, 1.0f, 0.0f};
inline const platform::Vec3 PLAYER_VOLUME_SIZE{1.0f, 2.0f, 1.0f};
// The body's collider spans the character from its feet to its head.
inline const platform::Vec3 BODY_CENTER{0.0f, 0.9f, 0.0f};
inline const platform::Vec3 BODY_SIZE{0.8f, 1.8f, 0.8f};
// The camera's place relative to the player during the run, looking down at 31 degrees: high
// enough that the line of sight to the foot of the first stacked item passes over the runner's
// hat (about 2.3 m up where it crosses the runner), and the runner stands in the lower fifth of
// the picture with the stack and the track ahead above it. The autoplay bot taps the cafés'
// purchase buttons standing in the scene where this camera shows them, so a move of it can change
// the bot's run (the golden run tells).
inline const platform::Vec3 CAMERA_OFFSET{0.0f, 10.0f, -8.0f};
// The player's sideways bounds: the body stays on the track.
inline const platform::Vec2 CLAMP_X{-2.5f, 2.5f};

void BuildCamera(SceneParts& parts);
void BuildPlayer(SceneParts& parts, const ItemSpawns& spawns);

} // namespace content
