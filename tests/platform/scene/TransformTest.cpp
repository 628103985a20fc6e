/*
 * Checks how a transform tree turns local placement into world placement and back, and how it
 * keeps that right while ancestors move and parents change. World values are cached on reading, so
 * several tests read, move something higher up and read again. Results are compared within a
 * tolerance, except where a moved chain must match a fresh one bit for bit. The last tests use the
 * same parent and child to check the published main camera and the destruction of a subtree.
 */
#include "platform/core/SameBits.h"
#include "platform/scene/Camera.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace platform;

namespace {

// A world with one parent and one child. The members are initialised in the order they are
// declared, so the world has to come first, then the objects, then the references to their
// transforms.
class TransformTest : public ::testing::Test {
protected:
    World world{WorldServices::Quiet()};
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent.GetTransform());
    Transform& p = parent.GetTransform();
    Transform& c = child.GetTransform();
};

TEST_F(TransformTest, WorldPositionComposesTranslationRotationAndScale) {
    p.SetLocalPosition({1, 2, 3});
    p.SetLocalEulerAngles({0, 90, 0}); // +z turns to +x
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 0, 1});
    // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), turns to
    // (2, 0, 0) and moves to (3, 2, 3).
    EXPECT_TRUE(math::ApproxEqual(c.Position(), Vec3(3, 2, 3)));
    EXPECT_TRUE(math::ApproxEqual(c.Rotation(), math::FromEuler({0, 90, 0})));
    EXPECT_TRUE(math::ApproxEqual(c.LossyScale(), Vec3(2, 2, 2)));
}

TEST_F(TransformTest, SettingWorldPositionUnderARotatedScaledParent) {
    p.SetLocalPosition({5, 0, 0});
    p.SetLocalEulerAngles({0, 0, 90});
    p.SetLocalScale({1, 3, 1});
    c.SetPosition({5, 6, 7});
    EXPECT_TRUE(math::ApproxEqual(c.Position(), Vec3(5, 6, 7)));
    // Undo by hand: local = S^-1 R^-1 (world - t)
    const Vec3 local =
        Vec3(1.0f / 1, 1.0f / 3, 1.0f / 1) * (glm::inverse(math::FromEuler({0, 0, 90})) * Vec3(0, 6, 7));
    // Here world - t is (0, 6, 7), which turns back to (6, 0, 7), and the scale leaves that as it
    // is. Dividing by the scale before turning back would give (2, 0, 7) instead.
    EXPECT_TRUE(math::ApproxEqual(c.LocalPosition(), local));
}

TEST_F(TransformTest, CachedWorldPlacementFollowsAncestorChanges) {
    GameObject& grandchild = world.CreateObject("grandchild", &c);
    grandchild.GetTransform().SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(math::ApproxEqual(grandchild.GetTransform().Position(), Vec3(0, 1, 0)));
    p.SetLocalPosition({10, 0, 0}); // reads above cached everything
    EXPECT_TRUE(math::ApproxEqual(grandchild.GetTransform().Position(), Vec3(10, 1, 0)));
    c.SetLocalRotation(math::FromEuler({0, 0, 90}));
    // The child's quarter turn about z takes the offset (0, 1, 0) to (-1, 0, 0), hence 10 - 1 = 9.
    EXPECT_TRUE(math::ApproxEqual(grandchild.GetTransform().Position(), Vec3(9, 0, 0)));
    // Reading part of a marked subtree and moving its top again must reach what was read.
    p.SetLocalPosition({20, 0, 0});
    // The child is read here but the grandchild is not, so part of the subtree is up to date when
    // the parent moves again. A mark that stopped at the still outdated grandchild, or at an
    // ancestor taken for marked, would leave a wrong position below.
    EXPECT_TRUE(math::ApproxEqual(c.Position(), Vec3(20, 0, 0)));
    p.SetLocalPosition({30, 0, 0});
    EXPECT_TRUE(math::ApproxEqual(c.Position(), Vec3(30, 0, 0)));
    EXPECT_TRUE(math::ApproxEqual(grandchild.GetTransform().Position(), Vec3(29, 0, 0)));
}

// A chain whose translations move step by step reads exactly the bits of the same chain placed
// afresh: only moved columns are worked out again, and a parent translation that changes sign or
// stops being finite (its products with zero feed the other columns, down to the grandchild's)
// must not leave stale bits.
struct MovingChain {
    Quat parentRotation;
    Vec3 parentScale;
    Quat childRotation;
    Vec3 childScale;
    Vec3 grandchildScale;
    // Applied in order to the same three transforms, so each step starts from what the previous
    // one left cached.
    std::vector<std::pair<Vec3, Vec3>> moves; // the parent's and the child's position
};

// The order of the steps matters. In the first chain the parent's x goes to infinity and back to
// 2, so whatever infinity times zero produced must be gone afterwards, and the last step changes
// the signs of the child's translation alone. The second chain goes from -1 to zeros of mixed sign
// and back again.
const MovingChain MOVING_CHAINS[] = {
    {Quat(1.0f, -0.0f, 0.0f, -0.0f),
     {-1.0f, 0.0f, 2.0f},
     math::FromEuler({0, 180, 0}),
     {1.0f, -0.0f, -1.0f},
     Vec3(1.0f),
     {{{1, 2, 3}, {0, 0, 1}},
      {{-1, 2, 3}, {0, 0, 1}},
      {{-0.0f, 0, -0.0f}, {0, 0, 1}},
      {{0, -2, 0}, {-0.0f, 0, 5}},
      {{0.5f, 0.5f, 0.5f}, {-3, -0.0f, 0}},
      {{1e30f, 1e30f, 0}, {1e10f, 0, 0}},
      {{INFINITY, 0, 0}, {1, 1, 1}},
      {{2, 2, 2}, {1, 1, 1}},
      {{2, 2, 2}, {-1, -1, -1}}}},
    // The child's columns change with the parent's signs while its own translation keeps its
    // signs: the grandchild must still see the new columns.
    {math::Identity(),
     Vec3(1.0f),
     math::Identity(),
     Vec3(-1.0f),
     Vec3(1.0f),
     {{{-1, -1, -1}, {-1, -1, -1}}, {{-0.0f, 0, -0.0f}, {-1, -1, -1}}, {{-1, -1, -1}, {-1, -1, -1}}}},
};

TEST_F(TransformTest, MovedTranslationsReadTheBitsOfAFreshPlacement) {
    GameObject& grandchild = world.CreateObject("grandchild", &c);
    Transform& g = grandchild.GetTransform();
    // The negative zero is deliberate input: its sign can survive into products and sums, and the
    // bitwise comparison sees it.
    g.SetLocalPosition({1.0f, -0.0f, 1.0f});
    for (const MovingChain& chain : MOVING_CHAINS) {
        p.SetLocalRotation(chain.parentRotation);
        p.SetLocalScale(chain.parentScale);
        c.SetLocalRotation(chain.childRotation);
        c.SetLocalScale(chain.childScale);
        g.SetLocalScale(chain.grandchildScale);
        for (const auto& [parentPosition, childPosition] : chain.moves) {
            p.SetLocalPosition(parentPosition);
            c.SetLocalPosition(childPosition);
            // New objects for each step, so the reference chain has no earlier placement that
            // could leak into its result.
            GameObject& freshParent = world.CreateObject("freshParent");
            GameObject& freshChild = world.CreateObject("freshChild", &freshParent.GetTransform());
            GameObject& freshGrandchild = world.CreateObject("freshGrandchild", &freshChild.GetTransform());
            const Transform* moved[] = {&p, &c, &g};
            Transform* fresh[] = {&freshParent.GetTransform(), &freshChild.GetTransform(),
                                  &freshGrandchild.GetTransform()};
            // The local values are copied over, which leaves the history of the moves as the one
            // difference between the two chains.
            for (int i = 0; i < 3; ++i) {
                fresh[i]->SetLocalPosition(moved[i]->LocalPosition());
                fresh[i]->SetLocalRotation(moved[i]->LocalRotation());
                fresh[i]->SetLocalScale(moved[i]->LocalScale());
            }
            // The grandchild first: it refreshes the chain from the top.
            for (int i = 2; i >= 0; --i) {
                // Ordinary equality would not do: it takes -0.0 and 0.0 for the same and finds NaN
                // unequal to itself.
                EXPECT_TRUE(SameBits(moved[i]->LocalToWorld(), fresh[i]->LocalToWorld()))
                    << "level " << i << " after the parent moved to (" << parentPosition.x << ", "
                    << parentPosition.y << ", " << parentPosition.z << ")";
                EXPECT_TRUE(SameBits(moved[i]->Rotation(), fresh[i]->Rotation())) << "level " << i;
            }
        }
    }
}

TEST_F(TransformTest, ReparentKeepingWorldPlacement) {
    p.SetLocalPosition({1, 1, 1});
    p.SetLocalEulerAngles({0, 45, 0});
    p.SetLocalScale({2, 2, 2});
    GameObject& other = world.CreateObject("other");
    other.GetTransform().SetLocalPosition({4, 5, 6});
    other.GetTransform().SetLocalEulerAngles({10, 20, 30});
    // Read before the parent changes, as these are the values the move has to preserve.
    const Vec3 pos = other.GetTransform().Position();
    const Quat rot = other.GetTransform().Rotation();
    other.GetTransform().SetParent(&p, true);
    EXPECT_TRUE(math::ApproxEqual(other.GetTransform().Position(), pos));
    EXPECT_TRUE(math::ApproxEqual(other.GetTransform().Rotation(), rot));
    EXPECT_TRUE(math::ApproxEqual(other.GetTransform().LossyScale(), Vec3(1, 1, 1)));
    // The parent's scale is 2, so a world scale of 1 needs a local scale of 1 / 2 = 0.5.
    EXPECT_TRUE(math::ApproxEqual(other.GetTransform().LocalScale(), Vec3(0.5f, 0.5f, 0.5f)));
    // And back to a root: the world placement is still the same.
    other.GetTransform().SetParent(nullptr, true);
    EXPECT_TRUE(math::ApproxEqual(other.GetTransform().LocalPosition(), pos));
    EXPECT_TRUE(math::ApproxEqual(other.GetTransform().LocalScale(), Vec3(1, 1, 1)));
}

TEST_F(TransformTest, ReparentWithoutKeepingWorldKeepsLocal) {
    p.SetLocalPosition({1, 0, 0});
    GameObject& other = world.CreateObject("other");
    other.GetTransform().SetLocalPosition({0, 0, 2});
    other.GetTransform().SetParent(&p, false);
    EXPECT_TRUE(math::ApproxEqual(other.GetTransform().LocalPosition(), Vec3(0, 0, 2)));
    // With the local placement kept, the object moves in the world by the parent's offset: (0, 0,
    // 2) + (1, 0, 0) = (1, 0, 2).
    EXPECT_TRUE(math::ApproxEqual(other.GetTransform().Position(), Vec3(1, 0, 2)));
}

TEST_F(TransformTest, ChildrenKeepTheirOrder) {
    GameObject& second = world.CreateObject("second", &p);
    GameObject& third = world.CreateObject("third");
    // An object that gets its parent later is added behind the existing children, just like one
    // created under it.
    third.GetTransform().SetParent(&p);
    ASSERT_EQ(p.ChildCount(), 3);
    EXPECT_EQ(p.Child(0), &c);
    EXPECT_EQ(p.Child(1), &second.GetTransform());
    EXPECT_EQ(p.Child(2), &third.GetTransform());
    // An index outside 0 to ChildCount() - 1 gives null on either side, so a caller can probe
    // without checking the count.
    EXPECT_EQ(p.Child(3), nullptr);
    EXPECT_EQ(p.Child(-1), nullptr);
    second.GetTransform().SetParent(nullptr);
    // Taking out the middle child closes the gap: the third moves from index 2 to 1, and its own
    // SiblingIndex has to follow.
    EXPECT_EQ(p.Child(1), &third.GetTransform());
    EXPECT_EQ(third.GetTransform().SiblingIndex(), 1);
}

TEST_F(TransformTest, MainCameraIsTheLastPublishedWhileItLives) {
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera& first = parent.AddComponent<Camera>();
    first.SetMain();
    EXPECT_EQ(Camera::Main(world), &first);
    GameObject& other = world.CreateObject("other camera");
    Camera& second = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), &first); // a camera is not the main one until published
    second.SetMain();
    EXPECT_EQ(Camera::Main(world), &second);
    world.Destroy(&other);
    // The object goes during the step, and from then on the look-up must answer null and not a
    // dangling camera.
    world.Step(0.01);
    EXPECT_EQ(Camera::Main(world), nullptr); // the first is not published again by itself
    first.SetMain();
    EXPECT_EQ(Camera::Main(world), &first);
}

TEST_F(TransformTest, DestroyingAParentDetachesNothingElse) {
    GameObject& sibling = world.CreateObject("sibling");
    world.Destroy(&parent);
    world.Step(0.01);
    EXPECT_EQ(world.Find("parent"), nullptr);
    // The child goes together with its parent, while the unrelated root keeps its identity.
    EXPECT_EQ(world.Find("child"), nullptr);
    EXPECT_EQ(world.Find("sibling"), &sibling);
}

} // namespace
