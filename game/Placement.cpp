/*
 * Reads and sets a transform's place with little matrix work: a root's local position is already
 * its world position, and only a child needs its parent's matrix.
 */
#include "game/Placement.h"

#include "platform/core/SameBits.h"
#include "platform/scene/Transform.h"

namespace game {

platform::Vec3 PlacedPosition(const platform::Transform& t) {
    const platform::Vec3& p = t.LocalPosition();
    const platform::Transform* parent = t.Parent();
    if (parent == nullptr) return p;
    return PlacedPosition(p, parent->LocalToWorld());
}

void MoveTo(platform::Transform& t, const platform::Vec3& p) {
    if (t.Parent() == nullptr && platform::SameBits(p, t.LocalPosition())) return;
    t.SetPosition(p);
}

} // namespace game
