/*
 * Drives single items through the stacking punch, the drop and a gate punch, and checks that size,
 * place and collider come back to rest. The tests call the items' callbacks directly and then step
 * the scene, so they choose the exact moment in a swing at which the next call arrives. Those
 * moments matter because a punch started mid-swing could take the current size for the resting
 * one.
 */
#include "tests/game/support/GameFixture.h"
#include "tests/game/support/ItemFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

class StackableCubeTest : public ::testing::Test {
protected:
    GameScene s{{LevelTemplate("L0", {})}};
    void SetUp() override { s.Step(); }
    StackableCube& Cube(Vec3 at = {0, 1, 10}) { return *s.SpawnItem(at).GetComponent<StackableCube>(); }
};

TEST_F(StackableCubeTest, RepeatedPunchesNeverGrowOrShrinkTheItem) {
    StackableCube& cube = Cube();
    Transform& t = cube.GetGameObject().GetTransform();
    for (int i = 0; i < 40; ++i) {
        cube.OnStacked();
        // The gaps run through 13, 26, 39, 52 and 65 ms, so a new call interrupts a punch that is
        // still swinging.
        s.Step(1, 0.013 * (1 + i % 5)); // restart at every phase of the punch
    }
    s.StepSeconds(0.6);
    EXPECT_TRUE(math::ApproxEqual(t.LocalScale(), Vec3(1.0f), 1e-5f));
}

TEST_F(StackableCubeTest, APunchSwingsAboveTheRestingScale) {
    StackableCube& cube = Cube();
    Transform& t = cube.GetGameObject().GetTransform();
    cube.OnStacked();
    float largest = 0;
    for (int i = 0; i < 30; ++i) {
        s.Step(1, 0.02);
        largest = std::max(largest, t.LocalScale().x);
    }
    EXPECT_GT(largest, 1.05f);
    // The limit is 0.2 above the resting scale, with a little room for rounding.
    EXPECT_LE(largest, 1.2f + 1e-4f);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
}

TEST_F(StackableCubeTest, ADroppedItemLandsOnTheGroundWithinFiveUnitsAndIsCollectableAgain) {
    for (int n = 0; n < 20; ++n) {
        StackableCube& cube = Cube({0, 1.5f, 10});
        Transform& t = cube.GetGameObject().GetTransform();
        // Hung under the holder like a stacked item, so that the drop has a parent to let go of.
        t.SetParent(s.holder, true);
        cube.OnUnstacked();
        EXPECT_EQ(t.Parent(), nullptr);
        EXPECT_FALSE(cube.Collider()->IsEnabled());
        // The collider stays off during the jump and must be back on by the end of this time.
        s.StepSeconds(0.55);
        EXPECT_NEAR(t.Position().y, 0.0f, 1e-5f);
        const Vec3 offset = t.Position() - Vec3(0, 0, 10);
        EXPECT_LE(std::hypot(offset.x, offset.z), 5.0f + 1e-4f);
        EXPECT_TRUE(cube.Collider()->IsEnabled());
    }
}

TEST_F(StackableCubeTest, TheColliderIsTheItemsOwnFirst) {
    StackableCube& cube = Cube();
    EXPECT_EQ(cube.Collider(), cube.GetGameObject().GetComponent<BoxCollider>());
    cube.GetGameObject().SetActive(false); // a hidden item still finds its own collider
    EXPECT_EQ(cube.Collider(), cube.GetGameObject().GetComponent<BoxCollider>());
}

} // namespace

namespace {

// A gate punch that starts in the middle of a stacking punch must not leave the item at the size
// of that moment: punches end where they began.
TEST_F(StackableCubeTest, AGatePunchDuringAStackingPunchLeavesTheItemAtRest) {
    StackableCube& cube = Cube();
    WireItemTemplates(cube);
    GameObject& gate = s.world.CreateObject("FlourGate");
    gate.tag = "Flour";
    // Set 20 to the side of the item, since the entry is made by hand below, at the chosen phase.
    gate.GetTransform().SetPosition({20, 0, 10});
    BoxCollider& volume = gate.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    s.world.AwakePending();
    Transform& t = cube.GetGameObject().GetTransform();
    for (double phase : {0.03, 0.07, 0.12, 0.2}) {
        cube.OnStacked();
        s.StepSeconds(phase, 0.01);
        ASSERT_GT(std::abs(t.LocalScale().x - 1.0f), 1e-3f) << "the stacking punch should be mid-swing";
        cube.OnTriggerEnter(volume);
        s.StepSeconds(0.7, 0.01);
        EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-5f) << "after a gate punch at " << phase << " s";
        // Back to the starting look for the next round.
        cube.GetGameObject().GetTransform().Child(1)->GetGameObject().SetActive(false);
        // Flour works on slot 0 alone. Left in slot 1, the item would ignore the gate, and the
        // later phases would test no gate punch.
        cube.GetGameObject().GetTransform().Child(0)->GetGameObject().SetActive(true);
    }
}

} // namespace
