#include "tests/game/support/TrackFixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using namespace fixture;

namespace {

struct GateCase {
    const char* name;
    std::function<void(GameObject&, std::shared_ptr<PlayerMovementData>)> add;
    friend void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }
};

class UpgradeGates : public ::testing::Test,
                     public TrackScene,
                     public ::testing::WithParamInterface<GateCase> {
protected:
    Animator* animator = nullptr;

    GameObject& Gate(Vec3 at, Vec3 size) {
        GameObject& gate = Piece("Gate", "", at, size);
        animator = &gate.AddComponent<Animator>();
        GetParam().add(gate, s.movement);
        W().AwakePending();
        return gate;
    }
    // Frames without the game manager's per-frame work, which writes the normal speed on the start
    // screen: the pace the gates set is then the only one written.
    void FreezeTheFlow() { s.gameManager->SetEnabled(false); }
    // Exactly one physics step: contacts and their notices.
    void PhysicsStep() { W().Physics().Step(); }
    // An item of the stack standing at a place (the player stands still; only frames would let
    // the follow step draw it back into the line).
    StackableCube& Stacked(Vec3 at) {
        s.player->GetComponent<PlayerMovementController>()->SetEnabled(false);
        StackableCube& item = Item(at);
        s.stacker->Stack(&item);
        item.GetTransform().SetPosition(at);
        return item;
    }
};

TEST_P(UpgradeGates, SlowTheRunWhileAnItemStaysAndRestoreItWhenItLeaves) {
    StackableCube& item = Stacked({6, 0.5f, 40});
    Gate({6, 0.5f, 40}, {2, 2, 2});
    PhysicsStep();
    // Entering is not enough: the slow-down comes with the first stay report.
    EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 5.0f);
    EXPECT_FLOAT_EQ(animator->speed, 1.0f);
    PhysicsStep();
    EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 4.0f);
    EXPECT_FLOAT_EQ(animator->speed, 2.5f);
    // A speed written meanwhile by someone else is set back on every stay report.
    s.movement->MovementSpeed = 9.0f;
    PhysicsStep();
    EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 4.0f);

    item.GetTransform().SetPosition({6, 0.5f, 45});
    PhysicsStep();
    EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 5.0f);
    EXPECT_FLOAT_EQ(animator->speed, 1.3f);
    EXPECT_TRUE(requests.empty());
}

// Items that leave a gate without an exit notice: the engine ends the contacts of a collider that is
// switched off, of a hidden object and of a destroyed one silently. The gate keeps the run slow
// while one item of the stack is still inside, and gives the speed back when the last is gone.
struct Vanishing {
    const char* name;
    std::function<void(World&, StackableCube&)> vanish;
    friend void PrintTo(const Vanishing& v, std::ostream* os) { *os << v.name; }
};
const Vanishing VANISHINGS[] = {
    {"Dropped",
     [](World& w, StackableCube& item) {
         CustomEventSystem::Events::Of(w).OnObstacleCollision.Invoke(&item);
     }},
    {"ColliderOff", [](World&, StackableCube& item) { item.Collider()->SetEnabled(false); }},
    {"Hidden", [](World&, StackableCube& item) { item.GetGameObject().SetActive(false); }},
    {"Destroyed", [](World& w, StackableCube& item) { w.Destroy(&item.GetGameObject()); }},
    {"LeftTheStack", [](World& w, StackableCube& item) {
         // The finish takes items out of the stack list without telling them.
         auto& stacks = Stacker::instance(w)->Stacks();
         stacks.erase(std::remove(stacks.begin(), stacks.end(), &item), stacks.end());
     }}};

TEST_P(UpgradeGates, ItemsGoneWithoutAnExitNoticeStopSlowingTheRun) {
    FreezeTheFlow();
    for (const Vanishing& v : VANISHINGS) {
        SCOPED_TRACE(v.name);
        // The gate stands over the second and third items of the line, which stay there while the
        // player stands still.
        auto items = Stack(3);
        // The case may destroy some: what is left is cleared by reference, not by pointer.
        std::vector<platform::Ref<StackableCube>> alive(items.begin(), items.end());
        GameObject& gate = Gate(s.followTarget->Position() + Vec3(0, 0, 1.5f), {2, 2, 2});
        PhysicsStep();
        PhysicsStep();
        ASSERT_FLOAT_EQ(s.movement->MovementSpeed, 4.0f);
        v.vanish(W(), *items[2]);
        s.Step(3);
        EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 4.0f) << "the other item is still inside";
        v.vanish(W(), *items[1]);
        s.Step(2); // a destroyed object goes at the end of its frame; the gate sees it by the next
        EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 5.0f);
        EXPECT_FLOAT_EQ(animator->speed, 1.3f);
        s.StepSeconds(1.0);
        EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 5.0f);

        s.stacker->Stacks().clear();
        for (const platform::Ref<StackableCube>& item : alive) {
            if (StackableCube* still = item.Get()) W().Destroy(&still->GetGameObject());
        }
        W().Destroy(&gate);
        s.Step();
    }
}

// Only the items of the stack slow the run: an item lying in a gate (never taken, or dropped and
// landed there) is reported every physics step, also once the run has stopped for the finish.
TEST_P(UpgradeGates, AnItemOutsideTheStackNeverSetsThePace) {
    FreezeTheFlow();
    Gate({6, 0.5f, 40}, {2, 2, 2});
    StackableCube& lying = Item({6, 0.5f, 40});
    StackableCube& dropped = Stacked({6, 0.5f, 39.8f});
    CustomEventSystem::Events::Of(W()).OnObstacleCollision.Invoke(&dropped);
    s.StepSeconds(0.6); // its drop jump ends and gives it its collider back
    dropped.GetTransform().SetPosition({6, 0.5f, 40.2f});
    ASSERT_TRUE(dropped.Collider()->IsEnabled());
    s.movement->MovementSpeed = 0.0f; // the run has stopped
    const float gateSpeed = animator->speed;
    s.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 0.0f);
    EXPECT_FLOAT_EQ(animator->speed, gateSpeed);
    // Nor does one of them leaving give the run its speed back.
    lying.GetTransform().SetPosition({6, 0.5f, 50});
    dropped.GetTransform().SetPosition({6, 0.5f, 50});
    s.StepSeconds(0.1);
    EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 0.0f);
}

TEST_P(UpgradeGates, WithSeveralItemsTheRemainingOnesSlowTheRunAgain) {
    StackableCube& a = Stacked({6, 0.5f, 40});
    StackableCube& b = Stacked({6, 0.5f, 41});
    Gate({6, 0.5f, 40.5f}, {2, 2, 3});
    PhysicsStep();
    PhysicsStep();
    EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 4.0f);
    // In one step the leaving item is reported first and the staying one after it.
    a.GetTransform().SetPosition({6, 0.5f, 30});
    PhysicsStep();
    EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 4.0f);
    EXPECT_FLOAT_EQ(animator->speed, 2.5f);
    b.GetTransform().SetPosition({6, 0.5f, 30});
    PhysicsStep();
    EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 5.0f);
    EXPECT_FLOAT_EQ(animator->speed, 1.3f);
    s.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 5.0f);
}

TEST_P(UpgradeGates, ARunThroughTheGateSlowsOnlyWhileTheStackPassesIt) {
    s.StartRun();
    const float z0 = s.player->GetTransform().Position().z;
    // Two items on the way to collect, then the gate further on.
    Item({0, 0.5f, z0 + 3});
    Item({0, 0.5f, z0 + 5});
    Gate({0, 1, z0 + 14}, {4, 2, 0.5f});
    bool slowed = false;
    float playerZWhenRestored = 0.0f;
    for (int i = 0; i < 400; ++i) {
        s.Step();
        if (s.movement->MovementSpeed == 4.0f) slowed = true;
        if (slowed && playerZWhenRestored == 0.0f && s.movement->MovementSpeed == 5.0f)
            playerZWhenRestored = s.player->GetTransform().Position().z;
    }
    ASSERT_EQ(s.StackSize(), 2u);
    EXPECT_TRUE(slowed);
    // The last item left the gate ahead of the player, whose own colliders then pass through it
    // without slowing the run.
    EXPECT_GT(playerZWhenRestored, 0.0f);
    EXPECT_LT(playerZWhenRestored, z0 + 14);
    EXPECT_GT(s.player->GetTransform().Position().z, z0 + 16);
    EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UpgradeGates,
    ::testing::Values(GateCase{"UpgradeCream",
                               [](GameObject& o, std::shared_ptr<PlayerMovementData> data) {
                                   o.AddComponent<UpgradeCream>().movementData = data;
                               }},
                      GateCase{"UpgradeCherry",
                               [](GameObject& o, std::shared_ptr<PlayerMovementData> data) {
                                   o.AddComponent<UpgradeCherry>().movementData = data;
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
