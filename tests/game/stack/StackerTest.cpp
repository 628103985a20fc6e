/*
 * Checks how stacking, dropping and losing items change the stack's order, the money, the wave of
 * punches and the line that starts at the follow target. Spy items write their callbacks with the
 * time into a journal owned by the fixture, which makes the order and spacing of calls comparable;
 * real items serve where collecting and re-parenting matter. Calls on the stacker change the stack
 * and the money at once, while waves, following and the clearing of destroyed items need frames,
 * so the tests step the scene before checking those.
 */
#include "tests/game/support/GameFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

// An item that only notes when it is punched and dropped.
class SpyStackable final : public Component, public IStackable {
public:
    // Borrowed from the fixture and shared by its spies, so the entries of different items stand
    // in call order. It must be set before the item is stacked or dropped.
    std::vector<std::pair<std::string, double>>* journal = nullptr;
    void OnStacked() override {
        journal->push_back({GetGameObject().name + ":stacked", GetWorld().GetTime().time});
    }
    void OnUnstacked() override {
        journal->push_back({GetGameObject().name + ":unstacked", GetWorld().GetTime().time});
    }
    // Both bases offer this accessor, and the override serves the interface with the component's
    // answer. The qualified name matters: an unqualified call would call itself without end.
    Transform& GetTransform() const override { return Component::GetTransform(); }
    GameObject& GetGameObject() const override { return Component::GetGameObject(); }
};

class StackerTest : public ::testing::Test {
protected:
    GameScene s{{LevelTemplate("L0", {})}};
    std::vector<std::pair<std::string, double>> journal;

    void SetUp() override { s.Step(); }

    SpyStackable& Spy(const std::string& name) {
        GameObject& o = s.world.CreateObject(name);
        SpyStackable& spy = o.AddComponent<SpyStackable>();
        // Set before the spy is handed out, because Stack punches the new item at once.
        spy.journal = &journal;
        s.world.AwakePending();
        return spy;
    }
    std::vector<SpyStackable*> StackOf(int n) {
        std::vector<SpyStackable*> items;
        for (int i = 0; i < n; ++i) {
            items.push_back(&Spy("i" + std::to_string(i)));
            s.stacker->Stack(items.back());
        }
        // Drops the entries written while stacking. Waves still under way go on writing once
        // frames are stepped, so a test that steps and then reads the journal has to clear it
        // again after they end.
        journal.clear();
        return items;
    }
    // The journal without its times, for checks where the order alone counts.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& [name, time] : journal)
            out.push_back(name);
        return out;
    }
};

TEST_F(StackerTest, CollectingAnItemStacksItWithoutAJump) {
    s.StartRun();
    const Vec3 at = s.player->GetTransform().Position() + Vec3(0, 0, 2);
    GameObject& item = s.SpawnItem(at);
    bool collected = false;
    // Waits up to 60 frames and stops at the first one with a stack, so the position noted before
    // the step is one frame old. A jump on re-parenting would show up as a distance of 3 or more.
    for (int i = 0; i < 60 && !collected; ++i) {
        const Vec3 before = item.GetTransform().Position();
        s.Step();
        if (s.StackSize() == 1) {
            collected = true;
            // Re-parented keeping its world position; the follow step has moved it at most one step.
            EXPECT_EQ(item.GetTransform().Parent(), s.holder);
            EXPECT_LT(glm::length(item.GetTransform().Position() - before), 3.0f);
        }
    }
    ASSERT_TRUE(collected);
    EXPECT_EQ(s.Money(), 2);
    ASSERT_FALSE(s.Haptics().entries.empty());
    EXPECT_EQ(s.Haptics().entries.front().preset, HapticPreset::MediumImpact);
    // The collected item must also be listed here, and just once.
    ASSERT_EQ(s.stacker->deleteAfterFinish.size(), 1u);
    EXPECT_EQ(s.stacker->deleteAfterFinish[0].Get(), &item);

    GameObject* popUp = s.world.Find("GainPopUp");
    ASSERT_NE(popUp, nullptr);
    // Shown 1.5 right, 1.4 up and 1.0 forward of where the item was met.
    const Vec3 offset = popUp->GetTransform().Position() - at;
    EXPECT_NEAR(offset.x, 1.5f, 1e-3f);
    EXPECT_NEAR(offset.y, 1.4f, 1e-3f);
    EXPECT_NEAR(offset.z, 1.0f, 1e-3f);
    s.StepSeconds(1.05);
    EXPECT_EQ(s.world.Find("GainPopUp"), nullptr);
}

TEST_F(StackerTest, StackedItemsSettleInALineOneUnitApart) {
    s.StartRun();
    // With the speed at zero and the controller off the target holds still, so the blend can reach
    // it. Item i then rests i units further along z: 0, 1 and 2 for the three items.
    s.movement->MovementSpeed = 0.0f; // a follow target standing still
    s.player->GetComponent<PlayerMovementController>()->SetEnabled(false);
    auto items = StackOf(3);
    s.StepSeconds(3.0);
    const Vec3 target = s.followTarget->Position();
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_NEAR(
            glm::length(items[i]->GetTransform().Position() - (target + Vec3(0, 0, static_cast<float>(i)))),
            0.0f, 1e-3f);
    }
}

TEST_F(StackerTest, LargeFramesLandExactlyOnTheTargets) {
    auto items = StackOf(2);
    s.player->GetComponent<PlayerMovementController>()->SetEnabled(false);
    // A blend factor above 1 in a long frame would throw the items past their targets; this one
    // frame must put both in place.
    s.Step(1, 0.1); // f = 1 for both blends
    EXPECT_NEAR(glm::length(items[0]->GetTransform().Position() - s.followTarget->Position()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(items[1]->GetTransform().Position() - s.followTarget->Position() - Vec3(0, 0, 1)),
                0.0f, 1e-4f);
}

TEST_F(StackerTest, EachStackStartsAWaveFromTheNewestItem) {
    auto items = StackOf(2);
    // StackOf leaves two waves running, and their later punches would mix with those of the third.
    s.StepSeconds(0.2); // the first two waves are over
    journal.clear();
    SpyStackable& third = Spy("i2");
    // The first punch comes inside Stack, so its entry bears this very time. The later ones wait
    // for a frame and may come up to 0.01 s late, hence the tolerance of 0.011.
    const double t0 = s.world.GetTime().time;
    s.stacker->Stack(&third);
    s.StepSeconds(0.2, 0.01);
    // The third wave alone punches i2, i1, i0 at 0, 0.05 and 0.10 s.
    ASSERT_EQ(Names(), (std::vector<std::string>{"i2:stacked", "i1:stacked", "i0:stacked"}));
    EXPECT_NEAR(journal[0].second - t0, 0.0, 1e-6);
    EXPECT_NEAR(journal[1].second - t0, 0.05, 0.011);
    EXPECT_NEAR(journal[2].second - t0, 0.10, 0.011);
}

TEST_F(StackerTest, WavesOverlapAndWorkOnTheirOwnCopy) {
    SpyStackable& a = Spy("a");
    SpyStackable& b = Spy("b");
    s.stacker->Stack(&a);
    s.stacker->Stack(&b);   // second wave: b, then a 0.05 s later
    s.stacker->Unstack(&a); // drops a and b from the stack at once
    s.StepSeconds(0.2, 0.01);
    // Both waves still punch the items they copied, after they left the stack.
    EXPECT_EQ(Names(), (std::vector<std::string>{"a:stacked", "b:stacked", "a:unstacked", "b:unstacked",
                                                 "a:stacked"}));
}

TEST_F(StackerTest, ADropTakesTheItemAndEveryItemAfterIt) {
    auto items = StackOf(5);
    const int32_t money = s.Money();
    s.stacker->Unstack(items[2]);
    // The dropped items are told from the requested one onward, in stack order.
    EXPECT_EQ(Names(), (std::vector<std::string>{"i2:unstacked", "i3:unstacked", "i4:unstacked"}));
    ASSERT_EQ(s.StackSize(), 2u);
    EXPECT_EQ(s.stacker->Stacks()[0].Get(), items[0]);
    EXPECT_EQ(s.stacker->Stacks()[1].Get(), items[1]);
    // The charge is for the drop and not for each item: three leave here, yet 2 is taken and not
    // 6.
    EXPECT_EQ(s.Money(), money - 2);
}

TEST_F(StackerTest, DroppingTheFirstItemEmptiesTheStackAndTheMoney) {
    auto items = StackOf(3);
    EXPECT_EQ(s.Money(), 6);
    s.stacker->Unstack(items[0]);
    EXPECT_EQ(s.StackSize(), 0u);
    // Three items paid 6 and a drop costs 2, which would leave 4. Emptying the stack takes the
    // rest as well.
    EXPECT_EQ(s.Money(), 0);
}

TEST_F(StackerTest, ADropRequestThroughTheChannelForAnItemNotInTheStack) {
    auto items = StackOf(1);
    SpyStackable& stranger = Spy("stranger");
    // Brings the money to 0 first, so that the charge of 2 is seen to pass below zero.
    s.stacker->AllRemoveMoneyOnLevel();
    CustomEventSystem::Events::Of(s.world).OnObstacleCollision.Invoke(&stranger);
    EXPECT_EQ(s.Money(), -2); // taken all the same, and below zero
    EXPECT_EQ(s.StackSize(), 1u);
    // The stranger is not told of a drop either: the request costs money and has no other effect.
    EXPECT_TRUE(journal.empty());
}

TEST_F(StackerTest, ADisabledStackerHearsNoDropRequests) {
    auto items = StackOf(2);
    s.stacker->SetEnabled(false);
    CustomEventSystem::Events::Of(s.world).OnObstacleCollision.Invoke(items[0]);
    EXPECT_EQ(s.StackSize(), 2u);
    // The same request is sent again to show that the stacker takes up listening once it is back
    // on.
    s.stacker->SetEnabled(true);
    CustomEventSystem::Events::Of(s.world).OnObstacleCollision.Invoke(items[0]);
    EXPECT_EQ(s.StackSize(), 0u);
}

// An item destroyed while it is stacked leaves the stack in the frame it goes, and the line closes
// up behind the items before it: nothing is drawn toward the world's origin.
TEST_F(StackerTest, ADestroyedItemLeavesTheStackAndTheLineClosesUp) {
    s.player->GetComponent<PlayerMovementController>()->SetEnabled(false);
    std::vector<StackableCube*> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(s.SpawnItem(s.followTarget->Position() + Vec3(0, 0, static_cast<float>(i)))
                            .GetComponent<StackableCube>());
        s.stacker->Stack(items.back());
    }
    s.StepSeconds(1.0);
    const int32_t money = s.Money();
    for (int gone : {0, 2}) {
        // The index counts in the items list, which keeps its order, and not in the shrinking
        // stack. First item 0 goes and then item 2, which leaves 1 and 3.
        s.world.Destroy(&items[static_cast<size_t>(gone)]->GetGameObject());
        s.Step();
    }
    ASSERT_EQ(s.StackSize(), 2u);
    EXPECT_EQ(s.stacker->Stacks()[0].Get(), items[1]);
    EXPECT_EQ(s.stacker->Stacks()[1].Get(), items[3]);
    EXPECT_EQ(s.holder->ChildCount(), 2) << "the holder's children still match the stack";
    EXPECT_EQ(s.Money(), money) << "leaving is no drop";
    s.StepSeconds(2.0);
    const Vec3 target = s.followTarget->Position();
    // Items 1 and 3 have moved up to the first and second places, so item 3 now rests one unit
    // from the target and not three.
    EXPECT_NEAR(glm::length(items[1]->GetTransform().Position() - target), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(items[3]->GetTransform().Position() - target - Vec3(0, 0, 1)), 0.0f, 1e-3f);
}

// Any stacked item may go without a word; the follow step then closes the line itself.
TEST_F(StackerTest, TheFollowStepSkipsAndForgetsAnItemThatWentWithoutAWord) {
    s.player->GetComponent<PlayerMovementController>()->SetEnabled(false);
    auto items = StackOf(3);
    s.StepSeconds(1.0);
    // A spy has no code for its own destruction, so it does not tell the stacker that it goes.
    s.world.Destroy(&items[0]->GetGameObject());
    s.Step();
    // Until the next follow step its entry is still there, reading as empty; a request that names
    // no item must not find it.
    journal.clear();
    CustomEventSystem::Events::Of(s.world).OnObstacleCollision.Invoke(nullptr);
    EXPECT_TRUE(journal.empty());
    s.Step();
    ASSERT_EQ(s.StackSize(), 2u);
    EXPECT_EQ(s.stacker->Stacks()[0].Get(), items[1]);
    s.StepSeconds(2.0);
    const Vec3 target = s.followTarget->Position();
    EXPECT_NEAR(glm::length(items[1]->GetTransform().Position() - target), 0.0f, 1e-3f);
    // Item 2 rests at the second place, which shows that the emptied entry no longer takes up room
    // in the line.
    EXPECT_NEAR(glm::length(items[2]->GetTransform().Position() - target - Vec3(0, 0, 1)), 0.0f, 1e-3f);
}

TEST_F(StackerTest, StackingAnItemAlreadyInTheStackPaysAgainButDoesNotAddIt) {
    auto items = StackOf(1);
    const int32_t money = s.Money();
    s.stacker->Stack(items[0]);
    EXPECT_EQ(s.StackSize(), 1u);
    // Payment comes with the call and not with the growth of the stack: the money goes from 2 to 4
    // while the size stays 1.
    EXPECT_EQ(s.Money(), money + 2);
}

TEST_F(StackerTest, StartingStateResetsThePlayerForALevel) {
    auto items = StackOf(2);
    // What the reset covers is first moved off its starting value, so that a value nobody touched
    // cannot pass for one that was restored. The money needs no such step, since the two stacked
    // items have already paid 4.
    s.stacker->finishGame = true;
    s.player->GetComponent<PlayerInputController>()->inputX = 7.0f;
    s.camera->GetComponent<PositionConstraint>()->SetEnabled(false);
    s.camera->GetTransform().SetEulerAngles({56, 0, 0});
    s.body->GetTransform().Child(1)->GetGameObject().SetActive(false);
    s.hand->GetTransform().SetLocalPosition({0, 0, 0});
    s.player->GetTransform().SetPosition({1, 2, 3});

    s.stacker->StartingState();
    EXPECT_EQ(s.Money(), 0);
    EXPECT_FALSE(s.stacker->finishGame);
    EXPECT_FLOAT_EQ(s.player->GetComponent<PlayerInputController>()->inputX, 0.0f);
    EXPECT_TRUE(s.camera->GetComponent<PositionConstraint>()->IsEnabled());
    EXPECT_TRUE(math::ApproxEqual(s.camera->GetTransform().Rotation(), math::FromEuler({31, 0, 0})));
    EXPECT_TRUE(s.body->GetTransform().Child(1)->GetGameObject().ActiveSelf());
    EXPECT_TRUE(
        math::ApproxEqual(s.hand->GetTransform().LocalPosition(), Vec3(-0.222f, 0.498f, -0.4466743f)));
    EXPECT_TRUE(math::ApproxEqual(s.hand->GetTransform().LocalRotation(),
                                  math::FromEuler({-61.311f, -101.988f, 57.02f})));
    // The start place is fixed in the world and does not depend on (1, 2, 3), where the player
    // stood before.
    EXPECT_TRUE(math::ApproxEqual(s.player->GetTransform().Position(), Vec3(0, 0, 85.6f)));
    EXPECT_EQ(s.StackSize(), 2u); // the finish empties the stack, not the start
}

} // namespace
