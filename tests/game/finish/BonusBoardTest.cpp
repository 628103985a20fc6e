// The pieces along the elevator: the bonus boards, the multiplier display and the money object.
#include "tests/game/support/FinishFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

class BonusBoardTest : public ::testing::Test {
protected:
    FinishScene s;
    GameObject* board = nullptr;

    void SetUp() override { board = s.boards[3]; }

    // A moving body with the given tag, parked far from everything.
    GameObject& Probe(const std::string& tag) {
        // The probe is fully tagged, sized and placed before AwakePending runs, so its components
        // wake in their final state and away from the scene.
        GameObject& probe = s.world.CreateObject("Probe-" + tag);
        probe.tag = tag;
        probe.AddComponent<Rigidbody>();
        probe.AddComponent<BoxCollider>().size = {0.8f, 1.8f, 0.8f};
        probe.GetTransform().SetPosition({40, 40, 40});
        s.world.AwakePending();
        return probe;
    }
    // Only the position is set here; the contact is noticed in a later step, so callers have to
    // step the scene before checking anything.
    void MoveInto(GameObject& probe, const GameObject& target) {
        probe.GetTransform().SetPosition(target.GetTransform().Position());
    }
    Vec3 Scale() const { return board->GetTransform().LocalScale(); }
    Transform& Text() const { return *board->GetTransform().Child(0); }
};

TEST_F(BonusBoardTest, ThePlayersBodyPassingMakesItPulse) {
    GameObject& body = Probe("Graphics");
    MoveInto(body, *board);
    // One extra frame is added to the 0.2 s because the pulse starts with the physics step that
    // finds the contact, not with the move.
    s.StepSeconds(0.2 + DT); // in at the next physics step, 0.2 s out
    EXPECT_NEAR(Scale().x, 1.3f, 0.02f);
    // Only x swells; y and z keep their resting size during the pulse.
    EXPECT_FLOAT_EQ(Scale().y, 1.0f);
    EXPECT_FLOAT_EQ(Scale().z, 0.5f);
    s.StepSeconds(0.6 + DT);
    EXPECT_TRUE(math::ApproxEqual(Scale(), BOARD_REST_SCALE, 1e-4f));
    EXPECT_FALSE(Text().GetGameObject().ActiveSelf()); // no light-up before the finish flag
}

TEST_F(BonusBoardTest, OtherBodiesDoNotMoveIt) {
    GameObject& other = Probe("Untagged");
    MoveInto(other, *board);
    // With the finish flag set, the tag is the only thing left that can keep the board still and
    // unlit.
    s.stacker->finishGame = true;
    s.StepSeconds(0.5);
    EXPECT_TRUE(math::ApproxEqual(Scale(), BOARD_REST_SCALE));
    EXPECT_FALSE(Text().GetGameObject().ActiveSelf());
    EXPECT_TRUE(board->GetComponent<BoxCollider>()->IsEnabled());
}

TEST_F(BonusBoardTest, TheBoardTheBodyRestsInLightsUpOnceTheFinishFlagIsSet) {
    GameObject& body = Probe("Graphics");
    MoveInto(body, *board);
    // A full second outlasts the pulse, so the body is resting inside the board, with no new entry
    // to come, when the flag is set.
    s.StepSeconds(1.0);
    ASSERT_FALSE(Text().GetGameObject().ActiveSelf());

    s.stacker->finishGame = true;
    // A negative result stands for the time limit running out, so this both waits for the text and
    // fails if it stays hidden.
    ASSERT_GE(s.StepUntil([&] { return Text().GetGameObject().ActiveSelf(); }, 0.1), 0.0);
    EXPECT_FALSE(board->GetComponent<BoxCollider>()->IsEnabled());
    // Taken as the text appears, so the later check can show that x really moved to -0.192 and was
    // not there from the start.
    const float textX = Text().LocalPosition().x;
    s.StepSeconds(0.3);
    // The text first grows past its final size, to 0.055 by 0.11, and settles at 0.046 by 0.101 in
    // the next 0.3 s.
    EXPECT_TRUE(math::ApproxEqual(Text().LocalScale(), Vec3(0.055f, 0.11f, 0.055f), 2e-3f));
    s.StepSeconds(0.3);
    EXPECT_TRUE(math::ApproxEqual(Text().LocalScale(), Vec3(0.046f, 0.101f, 0.046f), 1e-5f));
    EXPECT_FLOAT_EQ(Text().LocalPosition().x, -0.192f);
    EXPECT_NE(textX, -0.192f);
    // A lit board stays wide at 1.3 instead of returning to rest as it does after a plain pulse.
    EXPECT_NEAR(Scale().x, 1.3f, 1e-4f);

    // Once: another body coming in finds the collider off.
    GameObject& again = Probe("Graphics");
    MoveInto(again, *board);
    s.Step(3);
    EXPECT_NEAR(Scale().x, 1.3f, 1e-4f);
}

TEST(FinalBonusMoney, StartPosMoneyPutsItBackAtTheFootOfTheElevator) {
    FinishScene s;
    s.money->GetTransform().SetLocalPosition({1, 17, 2});
    s.money->GetComponent<FinalBonusMoney>()->StartPosMoney();
    EXPECT_TRUE(math::ApproxEqual(s.money->GetTransform().LocalPosition(), MONEY_START));
}

// The multiplied figure is only shown: the money stays as it is.
TEST(FinishRandomUI, AZoneShowsTheSnapshotTimesItsMultiplierAndHighlightsWhileInside) {
    struct Case {
        const char* tag;
        float height;
        const char* multiplied;
    };
    // With a snapshot of 14 the labels follow as 14 * 2 = 28, 14 * 3 = 42 and 14 * 5 = 70; the
    // heights put the money object inside the zone of that tag.
    const Case cases[] = {{"x2", 7.0f, "+28"}, {"x3", 20.0f, "+42"}, {"x5", 33.0f, "+70"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        FinishScene s;
        ASSERT_EQ(FinishRandomUI::instance(s.world), s.randomUi);
        s.stacker->moneyOnLevelInt = 14;
        GameObject& zone = *s.world.Find(std::string("Zone") + c.tag);
        s.money->GetTransform().SetLocalPosition({0.0f, c.height, MONEY_START.z});
        s.Step(2);
        EXPECT_EQ(s.moneyText->text, "+14");
        EXPECT_EQ(s.multiMoneyText->text, c.multiplied);
        // Child 0 is the look outside the zone and child 1 the highlighted one; entering swaps
        // them and leaving swaps them back.
        EXPECT_FALSE(zone.Child(0)->ActiveSelf());
        EXPECT_TRUE(zone.Child(1)->ActiveSelf());
        EXPECT_EQ(s.stacker->moneyOnLevelInt, 14);
        EXPECT_EQ(s.Money(), 0);

        // Going back to the start height takes the money out of the zone, which is what triggers
        // the swap back.
        s.money->GetTransform().SetLocalPosition(MONEY_START);
        s.Step(2);
        EXPECT_TRUE(zone.Child(0)->ActiveSelf());
        EXPECT_FALSE(zone.Child(1)->ActiveSelf());
    }
}

TEST(FinishRandomUI, AnythingElseShowsTheSnapshotOnBothLabels) {
    FinishScene s;
    s.stacker->moneyOnLevelInt = 14;
    GameObject& plain = s.world.CreateObject("Plain");
    plain.tag = "x4";
    BoxCollider& box = plain.AddComponent<BoxCollider>();
    box.isTrigger = true;
    // Looks like a zone, but no multiplier tag: its children are left alone.
    s.world.CreateObject("A", &plain.GetTransform());
    // The children start as a real zone's do at rest, so a wrongly applied highlight would flip
    // both checks at the end.
    s.world.CreateObject("B", &plain.GetTransform()).SetActive(false);
    s.world.AwakePending();
    plain.GetTransform().SetPosition(s.money->GetTransform().Position());
    s.Step(2);
    EXPECT_EQ(s.moneyText->text, "+14");
    EXPECT_EQ(s.multiMoneyText->text, "+14");
    EXPECT_TRUE(plain.Child(0)->ActiveSelf());
    EXPECT_FALSE(plain.Child(1)->ActiveSelf());
}

TEST(FinishRandomUI, ALargeSnapshotIsMultipliedWithoutWrapping) {
    FinishScene s;
    s.stacker->moneyOnLevelInt = 1'000'000'000;
    s.money->GetTransform().SetLocalPosition({0.0f, 33.0f, MONEY_START.z});
    s.Step(2);
    // Five times 1,000,000,000 is beyond the 32-bit maximum of 2,147,483,647, so the product has
    // to be formed in a wider type.
    EXPECT_EQ(s.multiMoneyText->text, "+5000000000");
    EXPECT_EQ(s.moneyText->text, "+1000000000");
}

} // namespace
