#pragma once
// Where a stacked item stands, read without building its own world matrix. The stack's line moves
// every item every frame after the player has moved them all: asking each item's transform for its
// position would build a matrix that the item's move makes stale at once.
#include "platform/core/Math.h"

namespace platform {
class Transform;
} // namespace platform

namespace game {

// The world position of t, bit for bit as Transform::Position gives it: the last column of the
// parent's matrix times the local one is the parent's matrix applied to the local position, summed
// in the order the matrix product sums it.
platform::Vec3 PlacedPosition(const platform::Transform& t);

// Puts t at p unless it stands there to the bit already: a root's world position is its local one,
// so the write would change nothing but mark the subtree for work (a runner standing still).
// Under a parent the write rounds through the parent's space and always goes ahead.
void MoveTo(platform::Transform& t, const platform::Vec3& p);

} // namespace game
