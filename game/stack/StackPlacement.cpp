/*
 * Reads and writes world positions for the stack's line, sparing matrix builds on the read and
 * needless writes for roots.
 */
#include "game/stack/StackPlacement.h"

#include "platform/scene/Transform.h"

#include <cstring>

namespace game {

platform::Vec3 PlacedPosition(const platform::Transform& t) {
    const platform::Vec3& p = t.LocalPosition();
    const platform::Transform* parent = t.Parent();
    if (parent == nullptr) return p;
    const platform::Mat4& m = parent->LocalToWorld();
    // Each m[i] is a column, m[3] the parent's translation: an unrotated, unscaled parent at (0,
    // 0, 5) puts local (1, 0, 2) at (1, 0, 7).
    return platform::Vec3(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3]);
}

void MoveTo(platform::Transform& t, const platform::Vec3& p) {
    // Bytes are compared, not values, so 0.0 against -0.0 counts as a move and is still written.
    if (t.Parent() == nullptr && std::memcmp(&p, &t.LocalPosition(), sizeof(platform::Vec3)) == 0) return;
    t.SetPosition(p);
}

} // namespace game
