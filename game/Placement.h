#pragma once
// Places read and written without building the moved transform's own world matrix. The runner and
// the signs' camera move every frame, and the bot reads the whole stack each frame: asking each
// transform for its world position would build a matrix that the next move makes stale at once.
#include "platform/core/Math.h"

namespace platform {
class Transform;
} // namespace platform

namespace game {

// The world position of t, bit for bit as Transform::Position gives it: the last column of the
// parent's matrix times the local one is the parent's matrix applied to the local position, summed
// in the order the matrix product sums it.
platform::Vec3 PlacedPosition(const platform::Transform& t);
// The same for a local position under a parent whose matrix (LocalToWorld) is at hand.
inline platform::Vec3 PlacedPosition(const platform::Vec3& local, const platform::Mat4& parentToWorld) {
    const platform::Mat4& m = parentToWorld;
    return platform::Vec3(m[0] * local.x + m[1] * local.y + m[2] * local.z + m[3]);
}

// The local position that puts a child of a parent at a world position, as Transform::SetPosition
// works it out from the parent's inverse matrix (WorldToLocal).
inline platform::Vec3 LocalPlace(const platform::Vec3& world, const platform::Mat4& worldToParent) {
    return platform::Vec3(worldToParent * platform::Vec4(world, 1.0f));
}

// Puts t at p unless it stands there to the bit already: a root's world position is its local one,
// so the write would change nothing but mark the subtree for work (a runner standing still).
// Under a parent the write rounds through the parent's space and always goes ahead.
void MoveTo(platform::Transform& t, const platform::Vec3& p);

} // namespace game
