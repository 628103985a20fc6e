#include "platform/scene/World.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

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
    EXPECT_TRUE(math::ApproxEqual(c.LocalPosition(), local));
}

TEST_F(TransformTest, CachedWorldPlacementFollowsAncestorChanges) {
    GameObject& grandchild = world.CreateObject("grandchild", &c);
    grandchild.GetTransform().SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(math::ApproxEqual(grandchild.GetTransform().Position(), Vec3(0, 1, 0)));
    p.SetLocalPosition({10, 0, 0}); // reads above cached everything
    EXPECT_TRUE(math::ApproxEqual(grandchild.GetTransform().Position(), Vec3(10, 1, 0)));
    c.SetLocalRotation(math::FromEuler({0, 0, 90}));
    EXPECT_TRUE(math::ApproxEqual(grandchild.GetTransform().Position(), Vec3(9, 0, 0)));
}

TEST_F(TransformTest, ReparentKeepingWorldPlacement) {
    p.SetLocalPosition({1, 1, 1});
    p.SetLocalEulerAngles({0, 45, 0});
    p.SetLocalScale({2, 2, 2});
    GameObject& other = world.CreateObject("other");
    other.GetTransform().SetLocalPosition({4, 5, 6});
    other.GetTransform().SetLocalEulerAngles({10, 20, 30});
    const Vec3 pos = other.GetTransform().Position();
    const Quat rot = other.GetTransform().Rotation();
    other.GetTransform().SetParent(&p, true);
    EXPECT_TRUE(math::ApproxEqual(other.GetTransform().Position(), pos));
    EXPECT_TRUE(math::ApproxEqual(other.GetTransform().Rotation(), rot));
    EXPECT_TRUE(math::ApproxEqual(other.GetTransform().LossyScale(), Vec3(1, 1, 1)));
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
    EXPECT_TRUE(math::ApproxEqual(other.GetTransform().Position(), Vec3(1, 0, 2)));
}

TEST_F(TransformTest, ChildrenKeepTheirOrder) {
    GameObject& second = world.CreateObject("second", &p);
    GameObject& third = world.CreateObject("third");
    third.GetTransform().SetParent(&p);
    ASSERT_EQ(p.ChildCount(), 3);
    EXPECT_EQ(p.Child(0), &c);
    EXPECT_EQ(p.Child(1), &second.GetTransform());
    EXPECT_EQ(p.Child(2), &third.GetTransform());
    EXPECT_EQ(p.Child(3), nullptr);
    EXPECT_EQ(p.Child(-1), nullptr);
    second.GetTransform().SetParent(nullptr);
    EXPECT_EQ(p.Child(1), &third.GetTransform());
    EXPECT_EQ(third.GetTransform().SiblingIndex(), 1);
}

TEST_F(TransformTest, DestroyingAParentDetachesNothingElse) {
    GameObject& sibling = world.CreateObject("sibling");
    world.Destroy(&parent);
    world.Step(0.01);
    EXPECT_EQ(world.Find("parent"), nullptr);
    EXPECT_EQ(world.Find("child"), nullptr);
    EXPECT_EQ(world.Find("sibling"), &sibling);
}

} // namespace
