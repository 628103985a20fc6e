// The runner, the stack's line and the signs read and write places without building the moved
// transforms' world matrices; what they read and write must be the transform's own to the bit, or
// the run would drift from its record.
#include "game/Placement.h"

#include "platform/core/SameBits.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

namespace {

using platform::SameBits;
using platform::Transform;
using platform::Vec3;

TEST(Placement, ReadsTheWorldPositionBitForBitUnderAnyParents) {
    platform::World world{platform::WorldServices::Quiet()};
    struct Case {
        const char* what;
        Vec3 position;
        Vec3 euler;
        Vec3 scale;
    };
    // Each case hangs under the one before it.
    const Case chain[] = {
        {"a root", {0.1f, 0.2f, 7.3f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {"under a moved parent", {-0.222f, 0.498f, -0.4466743f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {"under a turned parent", {1.3f, -0.7f, 2.9f}, {-61.311f, -101.988f, 57.02f}, {1.0f, 1.0f, 1.0f}},
        {"under a scaled parent", {0.33f, 1.7f, -3.1f}, {12.0f, 0.0f, 0.0f}, {0.01f, 0.02f, 0.7f}},
        {"four deep", {1e-3f, 123.456f, -9.87f}, {5.0f, 170.0f, -33.0f}, {1.5f, 1.5f, 1.5f}},
    };
    Transform* parent = nullptr;
    for (const Case& c : chain) {
        Transform& t = world.CreateObject(c.what, parent).GetTransform();
        t.SetLocalPosition(c.position);
        t.SetLocalEulerAngles(c.euler);
        t.SetLocalScale(c.scale);
        const Vec3 read = game::PlacedPosition(t); // the transform's own matrix is still stale
        EXPECT_TRUE(SameBits(read, t.Position())) << c.what;
        // Moved after its world matrix was built, and read both ways again.
        t.SetPosition(t.Position() + Vec3(0.37f, -0.11f, 1.0f / 3.0f));
        EXPECT_TRUE(SameBits(game::PlacedPosition(t), t.Position())) << c.what << ", moved";
        if (parent != nullptr) {
            // Placed in the parent's space as SetPosition places it.
            const Vec3 world = t.Position() + Vec3(-2.5f, 0.125f, 7.0f / 9.0f);
            const Vec3 local = game::LocalPlace(world, parent->WorldToLocal());
            t.SetPosition(world);
            EXPECT_TRUE(SameBits(local, t.LocalPosition())) << c.what << ", placed";
        }
        parent = &t;
    }
}

} // namespace

TEST(Placement, AMoveToWhereARootStandsChangesNothing) {
    platform::World world{platform::WorldServices::Quiet()};
    Transform& root = world.CreateObject("root").GetTransform();
    Transform& child = world.CreateObject("child", &root).GetTransform();
    root.SetLocalPosition({0.0f, 2.0f, 3.0f});
    child.SetLocalPosition({0.5f, 0.0f, 0.0f});
    EXPECT_TRUE(SameBits(child.Position(), Vec3(0.5f, 2.0f, 3.0f)));
    game::MoveTo(root, {0.0f, 2.0f, 3.0f});
    EXPECT_TRUE(SameBits(child.Position(), Vec3(0.5f, 2.0f, 3.0f)));
    game::MoveTo(root, {-0.0f, 2.0f, 3.5f}); // the other zero is another place to the bit
    EXPECT_TRUE(SameBits(root.LocalPosition(), Vec3(-0.0f, 2.0f, 3.5f)));
    EXPECT_TRUE(SameBits(child.Position(), Vec3(0.5f, 2.0f, 3.5f)));
    game::MoveTo(child, {1.0f, 2.0f, 3.5f}); // under a parent the move goes through its space
    EXPECT_TRUE(SameBits(child.Position(), Vec3(1.0f, 2.0f, 3.5f)));
}
