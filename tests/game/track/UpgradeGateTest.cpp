#include "tests/game/support/TrackFixture.h"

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
    // Exactly one physics step: contacts and their notices.
    void PhysicsStep() { W().Physics().Step(); }
};

TEST_P(UpgradeGates, SlowTheRunWhileAnItemStaysAndRestoreItWhenItLeaves) {
    StackableCube& item = Item({6, 0.5f, 40});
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

TEST_P(UpgradeGates, WithSeveralItemsTheRemainingOnesSlowTheRunAgain) {
    StackableCube& a = Item({6, 0.5f, 40});
    StackableCube& b = Item({6, 0.5f, 41});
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
