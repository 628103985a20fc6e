#include "game/shop/ShopManager.h"
#include "tests/game/support/ItemFixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace fixture;

namespace {

// ---------------------------------------------------------------- hazards and the hand

struct HazardCase {
    const char* tag;
    Vec3 popUpOffset;
    double popUpLifetime;
    bool effect;
    bool itemShown;
    bool sold;
};

std::ostream& operator<<(std::ostream& os, const HazardCase& c) {
    return os << c.tag;
}

const HazardCase HAZARD_CASES[] = {
    {"HandFree2", {1.9f, 1.4f, 0.5f}, 0.2, true, true, true},
    {"DynamicObstacle", {1.0f, 0.7f, 0.5f}, 0.35, false, true, false},
    {"StaticObstacle", {1.9f, 1.4f, 0.5f}, 0.35, true, false, false},
};

class HazardTest : public ItemTest, public ::testing::WithParamInterface<HazardCase> {};

TEST_P(HazardTest, FailurePopUpAndEffectAtTheVolumeEachGoneOnItsTimer) {
    const HazardCase& c = GetParam();
    const Vec3 at{X, 0.5f, 10};
    StackableCube& cube = Item(at);
    const Ref<GameObject> item(cube.GetGameObject());
    Volume(c.tag, at);
    const int32_t money = s.Money();
    Contact();

    EXPECT_EQ(Presets(), std::vector<HapticPreset>{HapticPreset::Failure});
    EXPECT_EQ(cube.IsSold(), c.sold);
    EXPECT_EQ(cube.GetGameObject().ActiveSelf(), c.itemShown);
    EXPECT_EQ(Look(cube), "0"); // the look never changes
    EXPECT_EQ(s.Money(), money);

    ASSERT_EQ(All("numPrefabMinus").size(), 1u);
    const Ref<GameObject> popUp(All("numPrefabMinus")[0]);
    EXPECT_EQ(popUp->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(math::ApproxEqual(popUp->GetTransform().Position(), at + c.popUpOffset, 1e-5f));
    ASSERT_EQ(All("fxDestroyObjStatic").size(), c.effect ? 1u : 0u);
    Ref<GameObject> effect;
    if (c.effect) {
        effect = All("fxDestroyObjStatic")[0];
        EXPECT_EQ(effect->GetTransform().Parent(), nullptr);
        EXPECT_TRUE(math::ApproxEqual(effect->GetTransform().Position(), at + Vec3(0, 0.8f, 0), 1e-5f));
    }

    s.StepSeconds(0.1, 0.01);
    EXPECT_NEAR(popUp->GetTransform().LocalScale().x, 1.7f, 1e-4f);
    s.StepSeconds(c.popUpLifetime - 0.12, 0.01);
    EXPECT_TRUE(popUp);
    s.StepSeconds(0.04, 0.01);
    EXPECT_FALSE(popUp);
    if (c.effect) {
        s.StepSeconds(0.95 - c.popUpLifetime - 0.02, 0.01);
        EXPECT_TRUE(effect);
        s.StepSeconds(0.1, 0.01);
        EXPECT_FALSE(effect);
    }
    EXPECT_TRUE(item); // hidden or not, never destroyed by its own reaction
}

INSTANTIATE_TEST_SUITE_P(Tags, HazardTest, ::testing::ValuesIn(HAZARD_CASES),
                         [](const auto& info) { return std::string(info.param.tag); });

// ---------------------------------------------------------------- sell volumes

using SellVolumeTest = ItemTest;

// The icons are the flight and nothing more: once it is over they are gone, so that selling item
// after item leaves no hidden icon behind.
TEST_F(SellVolumeTest, TwoIconsStartAtTheWorldsDrawsFlyToTheWalletAndAreGoneOnArrival) {
    const Vec3 at{X, 0, 10};
    StackableCube& cube = Item(at);
    Volume("Sell", at);
    Random predicted = s.world.GetRandom();
    const size_t objects = s.world.Objects().size();
    Contact();
    const Vec3 startA{float(predicted.Range(-70, 70)), float(predicted.Range(100, 360)), 0};
    const Vec3 startB{float(predicted.Range(-50, 50)), float(predicted.Range(200, 260)), 0};

    EXPECT_TRUE(cube.IsSold());
    EXPECT_TRUE(Presets().empty()); // the sell gate plays its own
    EXPECT_EQ(s.Money(), 0);
    Transform& p = panel->GetTransform();
    ASSERT_EQ(p.ChildCount(), 2);
    const Vec3 starts[] = {startA, startB};
    Ref<RectTransform> icons[2];
    for (int i = 0; i < 2; ++i) {
        const Transform& icon = *p.Child(i);
        icons[i] = icon.GetGameObject().GetComponent<RectTransform>();
        EXPECT_TRUE(math::ApproxEqual(icon.LocalPosition(), starts[i], 1e-5f)) << i;
        EXPECT_TRUE(math::ApproxEqual(icon.LocalRotation(), math::Identity())) << i;
        EXPECT_TRUE(math::ApproxEqual(icon.LocalScale(), Vec3(1.2f))) << i;
    }

    s.StepSeconds(0.2, 0.01);
    EXPECT_TRUE(p.Child(0)->GetGameObject().ActiveSelf());
    s.StepSeconds(0.19, 0.01);
    for (int i = 0; i < 2; ++i) {
        // A hundredth of a second before it lands, at the counter but for the last of the swing.
        ASSERT_TRUE(icons[i]) << i;
        EXPECT_TRUE(icons[i]->GetGameObject().ActiveSelf()) << i;
        const Vec2 anchored = icons[i]->AnchoredPosition();
        EXPECT_NEAR(anchored.x, 442.0f, 5.0f) << i;
        EXPECT_NEAR(anchored.y, 830.0f, 5.0f) << i;
    }
    s.StepSeconds(0.02, 0.01);
    EXPECT_FALSE(icons[0]);
    EXPECT_FALSE(icons[1]);
    EXPECT_EQ(p.ChildCount(), 0);
    EXPECT_EQ(s.world.Objects().size(), objects);
}

struct Aftermath {
    const char* name;
    std::function<void(World&, StackableCube&)> happen;
};

TEST_F(SellVolumeTest, FiveReachTheWalletAfterFourTenthsWhateverBecomesOfTheItem) {
    const Aftermath cases[] = {
        {"left alone", [](World&, StackableCube&) {}},
        {"destroyed", [](World& w, StackableCube& c) { w.Destroy(&c.GetGameObject()); }},
        {"hidden", [](World&, StackableCube& c) { c.GetGameObject().SetActive(false); }},
        {"dropped", [](World&, StackableCube& c) { c.OnUnstacked(); }},
    };
    float z = 0;
    for (const Aftermath& c : cases) {
        z += 10;
        ShopManager::SetMoney(s.world, 100);
        StackableCube& cube = Item({X, 0, z});
        Volume("Sell", {X, 0, z});
        Contact();
        c.happen(s.world, cube);
        s.StepSeconds(0.39, 0.01);
        EXPECT_EQ(ShopManager::Money(s.world), 100) << c.name;
        s.StepSeconds(0.02, 0.01);
        EXPECT_EQ(ShopManager::Money(s.world), 105) << c.name;
        s.StepSeconds(0.5);
        EXPECT_EQ(ShopManager::Money(s.world), 105) << c.name;
    }
}

TEST_F(SellVolumeTest, EveryItemPaysFiveAndMeetingTheVolumeAgainPaysAgain) {
    ShopManager::SetMoney(s.world, 0);
    std::vector<StackableCube*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(&Item({X, 0, 10.0f + 0.2f * i}));
    Volume("Sell", {X, 0, 10});
    Contact();
    EXPECT_EQ(panel->GetTransform().ChildCount(), 6);
    s.StepSeconds(0.5);
    EXPECT_EQ(panel->GetTransform().ChildCount(), 0);
    EXPECT_EQ(ShopManager::Money(s.world), 15);

    // Out of the volume and back in: the flag stays set, the icons and the coins come again.
    Transform& first = items[0]->GetGameObject().GetTransform();
    first.SetPosition({X, 0, 30});
    s.Step(3);
    first.SetPosition({X, 0, 10});
    s.Step();
    EXPECT_EQ(panel->GetTransform().ChildCount(), 2);
    s.StepSeconds(0.5);
    EXPECT_TRUE(items[0]->IsSold());
    EXPECT_EQ(panel->GetTransform().ChildCount(), 0);
    EXPECT_EQ(ShopManager::Money(s.world), 20);
}

// ---------------------------------------------------------------- one contact, two sides

// Stands in for the track object of the same role: asks for the drop of the item that entered,
// and notes whether the item's own reaction had run by then.
class DropRequest final : public Component {
public:
    std::vector<bool> soldWhenTold;
    void OnTriggerEnter(BoxCollider& other) override {
        GameObject& o = other.GetGameObject();
        if (StackableCube* cube = o.GetComponent<StackableCube>()) soldWhenTold.push_back(cube->IsSold());
        if (IStackable* item = o.GetComponent<IStackable>())
            CustomEventSystem::Events::Of(GetWorld()).OnObstacleCollision.Invoke(item);
    }
};

class TakenItemTest : public ItemTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TakenItemTest, TheItemHearsFirstSoTheDroppedItemDoesNotJump) {
    std::vector<StackableCube*> stack;
    for (int i = 0; i < 3; ++i) {
        stack.push_back(&Item({X, 0, i == 2 ? 30.0f : 10.0f + 5.0f * i}));
        s.stacker->Stack(stack.back());
    }
    GameObject& volume = Volume(GetParam(), {X, 0, 15});
    DropRequest& gate = volume.AddComponent<DropRequest>();
    s.world.AwakePending();
    Contact();

    ASSERT_EQ(gate.soldWhenTold, std::vector<bool>{true});
    EXPECT_EQ(s.StackSize(), 1u); // the item met and the one behind it
    Transform& taken = stack[1]->GetGameObject().GetTransform();
    Transform& behind = stack[2]->GetGameObject().GetTransform();
    EXPECT_EQ(taken.Parent(), nullptr);
    s.StepSeconds(0.6);
    EXPECT_TRUE(math::ApproxEqual(taken.Position(), Vec3(X, 0, 15)));
    EXPECT_FALSE(stack[1]->Collider()->IsEnabled()); // left for the taker to move
    EXPECT_NEAR(behind.Position().y, 0.0f, 1e-5f);
    EXPECT_TRUE(stack[2]->Collider()->IsEnabled()); // jumped and landed
}

INSTANTIATE_TEST_SUITE_P(Volumes, TakenItemTest, ::testing::Values("Sell", "HandFree2"));

// The obstacle of a "StaticObstacle" volume should still drop the item that hid itself on the same
// contact; the physics now drops the second half of a notice once one side is deactivated.
TEST_F(ItemTest, AStaticObstacleStillDropsTheItemThatHidItself) {
    std::vector<StackableCube*> stack;
    for (int i = 0; i < 3; ++i) {
        stack.push_back(&Item({X, 0, i == 2 ? 30.0f : 10.0f + 5.0f * i}));
        s.stacker->Stack(stack.back());
    }
    GameObject& volume = Volume("StaticObstacle", {X, 0, 15});
    DropRequest& obstacle = volume.AddComponent<DropRequest>();
    s.world.AwakePending();
    Contact();
    EXPECT_FALSE(stack[1]->GetGameObject().ActiveSelf());
    EXPECT_EQ(obstacle.soldWhenTold, std::vector<bool>{false});
    EXPECT_EQ(s.StackSize(), 1u);
}

} // namespace
