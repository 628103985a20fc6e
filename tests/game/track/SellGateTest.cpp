#include "tests/game/support/TrackFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

class SellGateTest : public ::testing::Test, public TrackScene {
protected:
    std::vector<int32_t> walletWrites;

    void SetUp() override {
        ShopManager::OnMoneyValueChangeEvent(W()).AddListener(CustomEventSystem::Callback<int32_t>::OfClosure(
            [this](int32_t v) { walletWrites.push_back(v); }));
    }
    size_t Count(const std::string& name) const {
        size_t n = 0;
        for (const auto& o : s.world.Objects())
            n += (o->name == name && !o->IsMarkedForDestroy()) ? 1 : 0;
        return n;
    }
    using TrackScene::Count;
};

// ---------------------------------------------------------------- the sell gate

TEST_F(SellGateTest, TakesAStackedItemPaysTenAndDestroysItWhenItsClimbEnds) {
    auto items = Stack(3);
    ShopManager::SetMoney(W(), 100);
    walletWrites.clear();
    GameObject& gate = Piece<Sell2>("SellGate", "", items[1]->GetTransform().Position());
    gate.GetTransform().SetLocalScale(Vec3(2.0f));
    Transform& t = items[1]->GetTransform();
    Ref<GameObject> sold(&items[1]->GetGameObject());
    s.Step();

    ASSERT_EQ(requests, (std::vector<IStackable*>{items[1]}));
    EXPECT_EQ(s.StackSize(), 1u);
    EXPECT_EQ(Count(HapticPreset::LightImpact), 1);
    EXPECT_EQ(ShopManager::Money(W()), 110);
    EXPECT_EQ(walletWrites, (std::vector<int32_t>{110}));
    EXPECT_FALSE(items[1]->IsEnabled());
    EXPECT_EQ(t.Parent(), &gate.GetTransform());
    EXPECT_TRUE(math::ApproxEqual(t.LossyScale(), Vec3(1.0f), 1e-5f)) << "world placement kept";
    // The item behind it is dropped as well, and jumps away on its own.
    EXPECT_EQ(items[2]->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(items[2]->IsEnabled());

    s.StepSeconds(2.0);
    EXPECT_TRUE(sold) << "still climbing";
    s.StepSeconds(0.12);
    EXPECT_FALSE(sold);
    EXPECT_EQ(ShopManager::Money(W()), 110);
}

TEST_F(SellGateTest, CarriesTheItemForwardThenUp) {
    GameObject& gate = Piece<Sell2>("SellGate", "", {5, 0.5f, 30}, {1, 1, 1});
    StackableCube& item = Item({5, 0.5f, 30});
    Transform& t = item.GetTransform();
    Ref<GameObject> sold(&item.GetGameObject());
    W().Physics().Step(); // the contact, outside a frame: the tweens start with the next one
    ASSERT_EQ(t.Parent(), &gate.GetTransform());
    s.StepSeconds(0.1, 0.01);
    EXPECT_NEAR(t.LocalPosition().z, 0.14f, 1e-6f);
    EXPECT_NEAR(t.LocalPosition().y, 0.0f, 1e-6f);
    s.StepSeconds(1.0, 0.01);
    EXPECT_GT(t.LocalPosition().y, 10.0f);
    EXPECT_LT(t.LocalPosition().y, 23.0f);
    EXPECT_NEAR(t.LocalPosition().z, 0.14f, 1e-6f);
    s.StepSeconds(0.99, 0.01);
    ASSERT_TRUE(sold);
    EXPECT_NEAR(t.LocalPosition().y, 23.0f, 0.01f);
    s.StepSeconds(0.02, 0.01);
    EXPECT_FALSE(sold);
}

TEST_F(SellGateTest, EveryEnteringItemPaysAlsoOneThatWasDroppedBefore) {
    GameObject& gate = Piece<Sell2>("SellGate", "", {5, 0.5f, 30}, {1, 1, 1});
    Item({5, 0.5f, 30});
    s.Step();
    Item({5, 0.5f, 30.2f});
    Item({5, 0.5f, 29.8f});
    s.Step();
    EXPECT_EQ(ShopManager::Money(W()), 30);
    EXPECT_EQ(walletWrites, (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(requests.size(), 3u);
    EXPECT_EQ(Count(HapticPreset::LightImpact), 3);
    EXPECT_EQ(gate.GetTransform().ChildCount(), 3);
    s.StepSeconds(2.2);
    EXPECT_EQ(gate.GetTransform().ChildCount(), 0);
    EXPECT_EQ(Count("item"), 0u);
}

// ---------------------------------------------------------------- the hand

TEST_F(SellGateTest, TheHandSeizesOnlyTheFirstItem) {
    auto items = Stack(3);
    GameObject& arm = W().CreateObject("Arm");
    Animator& animator = arm.AddComponent<Animator>();
    // A volume that two items reach in the same physics step: only the first reported is taken.
    GameObject& hand = Piece("Hand", "HandFree2", items[1]->GetTransform().Position() + Vec3(0, 0, 0.5f),
                             {0.4f, 0.4f, 0.4f});
    hand.AddComponent<HandFree>().parentHand = &arm;
    W().AwakePending();
    s.Step();

    ASSERT_EQ(requests, (std::vector<IStackable*>{items[1]}));
    Transform& t = items[1]->GetTransform();
    EXPECT_EQ(t.Parent(), &hand.GetTransform());
    EXPECT_FALSE(items[1]->IsEnabled());
    EXPECT_FALSE(hand.GetComponent<BoxCollider>()->IsEnabled());
    EXPECT_TRUE(animator.GetBool("HandFree2"));
    EXPECT_EQ(s.StackSize(), 1u);
    EXPECT_EQ(items[2]->GetTransform().Parent(), nullptr) << "dropped with it, jumping away";
    // The one haptic is the seized item's own; the hand plays none and pays nothing.
    ASSERT_EQ(s.Haptics().entries.size(), 1u);
    EXPECT_EQ(s.Haptics().entries[0].preset, HapticPreset::Failure);
    EXPECT_EQ(ShopManager::Money(W()), 0);
    EXPECT_TRUE(walletWrites.empty());

    // Nothing else is taken later, not even an item placed right in the hand.
    StackableCube& late = Item(hand.GetTransform().Position());
    s.StepSeconds(1.35);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(late.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(math::ApproxEqual(t.LocalPosition(), {1.27f, -0.557f, 0.14f}, 1e-5f));
    EXPECT_EQ(t.Parent(), &hand.GetTransform()) << "kept, not destroyed";
}

// A loose item and a stacked one reach the hand in the same physics step; the loose one, older, is
// reported first and taken. The stacked one is not taken, so it shows nothing of a seizure and is
// not marked sold: when it is dropped later it jumps and can be collected again.
TEST_F(SellGateTest, AnItemTheHandDoesNotTakeReactsAsNotTaken) {
    StackableCube& loose = Item({9, 0.5f, 9});
    auto items = Stack(2);
    GameObject& arm = W().CreateObject("Arm");
    arm.AddComponent<Animator>();
    const Vec3 at = items[1]->GetTransform().Position();
    loose.GetTransform().SetPosition(at + Vec3(0.3f, 0, 0));
    GameObject& hand = Piece("Hand", "HandFree2", at + Vec3(0.15f, 0, 0), {0.4f, 0.4f, 0.4f});
    hand.AddComponent<HandFree>().parentHand = &arm;
    W().AwakePending();
    s.Step();

    ASSERT_EQ(loose.GetTransform().Parent(), &hand.GetTransform());
    EXPECT_TRUE(loose.IsSold());
    EXPECT_FALSE(items[1]->IsSold());
    EXPECT_EQ(s.StackSize(), 2u) << "the hand asked for no drop of the stacked item";
    EXPECT_EQ(Count(HapticPreset::Failure), 1);
    EXPECT_EQ(Count("MinusPopUp"), 1u);
    EXPECT_EQ(Count("DestroyFx"), 1u);

    CustomEventSystem::Events::Of(W()).OnObstacleCollision.Invoke(items[1]);
    EXPECT_EQ(items[1]->GetTransform().Parent(), nullptr);
    s.StepSeconds(0.6);
    EXPECT_TRUE(items[1]->Collider()->IsEnabled()) << "its drop jump gave the collider back";
}

TEST_F(SellGateTest, TheHandMovesTheItemAxisByAxis) {
    GameObject& arm = W().CreateObject("Arm");
    arm.AddComponent<Animator>();
    GameObject& hand = Piece("Hand", "", {5, 0.5f, 30}, {1, 1, 1});
    hand.AddComponent<HandFree>().parentHand = &arm;
    W().AwakePending();
    StackableCube& item = Item({5, 0.5f, 30.1f});
    Transform& t = item.GetTransform();
    W().Physics().Step();
    ASSERT_EQ(t.Parent(), &hand.GetTransform());
    const Vec3 start = t.LocalPosition();
    s.StepSeconds(0.1, 0.01);
    EXPECT_NEAR(t.LocalPosition().x, 1.571774f, 1e-5f);
    EXPECT_NEAR(t.LocalPosition().z, start.z, 1e-6f);
    s.StepSeconds(0.1, 0.01);
    EXPECT_NEAR(t.LocalPosition().z, 0.14f, 1e-5f);
    EXPECT_NEAR(t.LocalPosition().y, start.y, 1e-6f);
    s.StepSeconds(0.1, 0.01);
    EXPECT_NEAR(t.LocalPosition().y, -0.557f, 1e-5f);
    EXPECT_NEAR(t.LocalPosition().x, 1.571774f, 1e-5f);
    s.StepSeconds(1.0, 0.01);
    EXPECT_NEAR(t.LocalPosition().x, 1.27f, 1e-5f);
    EXPECT_TRUE(item.GetGameObject().ActiveSelf());
}

// ---------------------------------------------------------------- both sides of one contact

// The physics reports a contact to the item (no trigger) before the volume: the item's own reaction
// to the tag has set `sell` when the gate asks for the drop, so the dropped item makes no jump, and
// its collider, switched off by the drop, is not given back by a jump's end.
TEST_F(SellGateTest, WithTheSellTagTheItemReactsFirstAndDoesNotJump) {
    auto items = Stack(2);
    GameObject& gate = Piece<Sell, Sell2>("SellGate", "Sell", items[0]->GetTransform().Position());
    s.Step();
    EXPECT_TRUE(items[0]->IsSold());
    EXPECT_FALSE(items[1]->IsSold());
    EXPECT_EQ(ShopManager::Money(W()), 10);
    EXPECT_EQ(Count("MoneyForSell"), 2u);
    s.StepSeconds(0.6);
    EXPECT_EQ(ShopManager::Money(W()), 15) << "the gate's 10 and the first icon's 5";
    EXPECT_FALSE(items[0]->Collider()->IsEnabled()) << "no drop jump gave the collider back";
    EXPECT_TRUE(items[1]->Collider()->IsEnabled()) << "the item behind it jumped";
    EXPECT_EQ(items[0]->GetTransform().Parent(), &gate.GetTransform());
}

TEST_F(SellGateTest, WithTheHandTagTheItemReactsFirstAndDoesNotJump) {
    auto items = Stack(2);
    GameObject& arm = W().CreateObject("Arm");
    arm.AddComponent<Animator>();
    GameObject& hand = Piece("Hand", "HandFree2", items[0]->GetTransform().Position());
    hand.AddComponent<HandFree>().parentHand = &arm;
    W().AwakePending();
    s.Step();
    EXPECT_TRUE(items[0]->IsSold());
    ASSERT_EQ(s.Haptics().entries.size(), 1u);
    EXPECT_EQ(s.Haptics().entries[0].preset, HapticPreset::Failure);
    EXPECT_EQ(items[0]->GetTransform().Parent(), &hand.GetTransform());
    s.StepSeconds(0.6);
    EXPECT_FALSE(items[0]->Collider()->IsEnabled());
    EXPECT_TRUE(items[1]->Collider()->IsEnabled());
    EXPECT_EQ(s.StackSize(), 0u);
}

} // namespace
