// The finish cases of the player's trigger handler: the finish line, the two bonus triggers and the
// bonus boards.
#include "tests/game/support/FinishFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

int CountOf(const RecordingHaptics& haptics, HapticPreset preset) {
    int n = 0;
    // Clip entries are skipped whatever their preset field holds; only preset ticks count.
    for (const auto& e : haptics.entries)
        n += (!e.isClip && e.preset == preset) ? 1 : 0;
    return n;
}

class FinishTriggerTest : public ::testing::Test {
protected:
    FinishScene s;

    PositionConstraint& CameraFollow() { return *s.camera->GetComponent<PositionConstraint>(); }
    BoxCollider& BodyCollider() { return *s.body->GetComponent<BoxCollider>(); }
};

TEST_F(FinishTriggerTest, CrossingTheFinishLineEndsTheRunAndFliesTheCameraToTheSellView) {
    s.levels->_indexLevel = 3; // as the level manager counts: from 0
    s.RunUpToFinishLine();
    const float speed = s.movement->MovementSpeed;
    // Haptics and log lines from the run-up are dropped, so the exact comparisons below see only
    // what the crossing caused.
    s.Haptics().entries.clear();
    s.world.GetLog().TakeLines();
    ASSERT_GE(s.StepUntil([&] { return s.gameManager->State == GameStatus::finish; }, 1.0), 0.0);

    // The same frame: both reports, the tick, the collider off, the state, the sideways input off.
    std::vector<std::string> lines;
    for (const LogLine& line : s.world.GetLog().TakeLines())
        lines.push_back(line.text);
    // The whole list is compared, so the order of the two reports and the absence of further lines
    // matter too. The index is reported as it is, without adding one.
    EXPECT_EQ(lines, (std::vector<std::string>{"Level: 3", "Finish: 3"}));
    EXPECT_EQ(CountOf(s.Haptics(), HapticPreset::Success), 1);
    EXPECT_FALSE(s.finishLine->GetComponent<BoxCollider>()->IsEnabled());
    EXPECT_EQ(s.movement->SwerveSpeed, 0.0f);
    EXPECT_EQ(s.movement->MovementSpeed, speed);
    // The follow constraint has to be off, or it would compete with the flight for the camera's
    // position.
    EXPECT_FALSE(CameraFollow().IsEnabled());
    EXPECT_FALSE(s.sellButton->ActiveSelf());

    // The player runs on: only the sideways speed is gone.
    const float z = s.player->GetTransform().Position().z;
    s.StepSeconds(0.2);
    // More than 0.5 units in 0.2 s means the player is still moving forward at over 2.5 units a
    // second.
    EXPECT_GT(s.player->GetTransform().Position().z, z + 0.5f);
    EXPECT_NEAR(s.body->GetTransform().LocalPosition().x, 0.08f, 1e-4f);

    // The sell button shows when the 1.9 s camera flight ends, not before.
    s.StepSeconds(1.9 - 0.2 - 2 * DT);
    EXPECT_FALSE(s.sellButton->ActiveSelf());
    s.StepSeconds(3 * DT);
    EXPECT_TRUE(s.sellButton->ActiveSelf());
    EXPECT_TRUE(math::ApproxEqual(s.camera->GetTransform().Position(), Vec3(0.1131f, 18.0f, 150.1f), 1e-3f));
    EXPECT_TRUE(math::ApproxEqual(s.camera->GetTransform().Rotation(), math::FromEuler({56.352f, 0.0f, 0.0f}),
                                  1e-4f));
}

TEST_F(FinishTriggerTest, TheFinishLineCountsOncePerRun) {
    s.RunUpToFinishLine();
    s.StepSeconds(0.5);
    // The state is put back by hand, so a second count would show as a change to finish as well as
    // a second tick.
    s.gameManager->State = GameStatus::playing;
    s.player->GetTransform().SetPosition({0.0f, 0.0f, FINISH_LINE_Z - 1.5f});
    s.StepSeconds(0.5);
    EXPECT_EQ(CountOf(s.Haptics(), HapticPreset::Success), 1);
    EXPECT_EQ(s.gameManager->State, GameStatus::playing);
}

TEST_F(FinishTriggerTest, FinalBonus2StopsThePlayerPosesTheHandAndJumpsOntoTheElevator) {
    s.StartRun();
    s.gameManager->State = GameStatus::finish;
    s.movement->MovementSpeed = 12.0f;
    s.player->GetTransform().SetPosition({0.0f, 0.0f, FINAL_BONUS2_Z - 1.3f});
    GameObject* level = s.levels->CurrentLevel();
    ASSERT_NE(level, nullptr);
    // The reference outlives the level object, which makes it possible to see that the object
    // itself is gone and not just the manager's pointer.
    const Ref<GameObject> levelRef(level);

    ASSERT_GE(s.StepUntil([&] { return s.movement->MovementSpeed == 0.0f; }, 1.0), 0.0);
    EXPECT_FALSE(BodyCollider().IsEnabled());
    // The manager lets go of the level in the trigger's own frame, while the object disappears
    // with the following step.
    EXPECT_EQ(s.levels->CurrentLevel(), nullptr);
    s.Step();
    EXPECT_FALSE(levelRef);

    // The body's collider stays off for the 1 s of the jump and is back when the player lands.
    // Counted from the trigger's frame (the jump advances in that frame too), one step above, and
    // the frames until it is back.
    const double off = s.StepUntil([&] { return BodyCollider().IsEnabled(); }, 2.0);
    EXPECT_NEAR(off + 2 * DT, 1.0, 1.5 * DT);
    EXPECT_TRUE(math::ApproxEqual(s.player->GetTransform().Position(), ELEVATOR_SPOT, 1e-3f));
    // The hand has taken its second pose 0.5 + 0.7 s after the trigger.
    s.StepSeconds(0.3);
    const Transform& hand = s.hand->GetTransform();
    EXPECT_TRUE(math::ApproxEqual(hand.LocalPosition(), Vec3(0.03665f, 0.375f, -0.4077f), 1e-3f));
    EXPECT_TRUE(
        math::ApproxEqual(hand.LocalRotation(), math::FromEuler({17.205f, -100.016f, 9.577f}), 1e-3f));
}

TEST_F(FinishTriggerTest, TheHandTakesItsFirstPoseOnTheWay) {
    BoxCollider& trigger = *s.finalBonus2->GetComponent<BoxCollider>();
    // The handler is called directly, so the 0.5 s below counts from the trigger itself with no
    // run-up to allow for.
    s.stacker->OnTriggerEnter(trigger);
    s.StepSeconds(0.5);
    const Transform& hand = s.hand->GetTransform();
    EXPECT_TRUE(math::ApproxEqual(hand.LocalPosition(), Vec3(0.11f, 0.325f, -0.4466743f), 2e-3f));
    EXPECT_TRUE(math::ApproxEqual(hand.LocalRotation(), math::FromEuler({-3.136f, -101.634f, 5.64f}), 2e-3f));
}

TEST_F(FinishTriggerTest, FinalBonus3WithAnEmptyStackSwitchesItselfOffAndStillCountsTheElevator) {
    // 37 rounds up to four tens, hence the height of 4 below, and the same 37 becomes the payout
    // snapshot.
    s.stacker->AddMoneyOnLevel(37);
    s.stacker->OnTriggerEnter(*s.finalBonus3->GetComponent<BoxCollider>());
    EXPECT_FALSE(s.finalBonus3->GetComponent<BoxCollider>()->IsEnabled());
    EXPECT_EQ(s.stacker->valueElevator, 4);
    EXPECT_EQ(s.stacker->moneyOnLevelInt, 37);
    EXPECT_EQ(s.Money(), 37);
}

TEST_F(FinishTriggerTest, FinalBonus3WithItemsSendsThemToTheTraysAndKeepsItsCollider) {
    // Three stacked items bring 6 in money, at 2 apiece, which is still within the first ten and
    // gives height 1.
    s.GiveStack(3);
    ASSERT_EQ(s.Money(), 6);
    s.stacker->OnTriggerEnter(*s.finalBonus3->GetComponent<BoxCollider>());
    // Unlike with an empty stack, the trigger stays on here.
    EXPECT_TRUE(s.finalBonus3->GetComponent<BoxCollider>()->IsEnabled());
    EXPECT_EQ(s.stacker->valueElevator, 1);
    EXPECT_EQ(s.stacker->moneyOnLevelInt, 6);
    EXPECT_EQ(s.StackSize(), 3u); // the trays take them a frame later
    s.Step();
    EXPECT_EQ(s.StackSize(), 0u);
    // Moving the items to the trays neither pays them again nor takes their value away.
    EXPECT_EQ(s.Money(), 6);
}

TEST_F(FinishTriggerTest, EachBonusBoardTouchIsRecordedWithALightTick) {
    BoxCollider& board = *s.boards[2]->GetComponent<BoxCollider>();
    s.Haptics().entries.clear();
    s.stacker->OnTriggerEnter(board);
    // The second touch is recorded as well: the list keeps duplicates, and the clean-up has to
    // cope with them.
    s.stacker->OnTriggerEnter(board);
    ASSERT_EQ(s.stacker->deleteFinalBonusBoard.size(), 2u);
    EXPECT_EQ(s.stacker->deleteFinalBonusBoard[0].Get(), s.boards[2]);
    EXPECT_EQ(s.stacker->deleteFinalBonusBoard[1].Get(), s.boards[2]);
    EXPECT_EQ(CountOf(s.Haptics(), HapticPreset::LightImpact), 2);
}

// The tags come before the board test, and the first matching case ends the handler.
TEST_F(FinishTriggerTest, TheFirstMatchingFinishCaseWins) {
    struct Case {
        const char* tag;
        bool finish, stopped, elevatorCounted;
    };
    // A row expects at most one effect. The untagged row expects none of the three, which leaves
    // the board case to run.
    const Case cases[] = {
        {"Finish", true, false, false},
        {"FinalBonus2", false, true, false},
        {"FinalBonus3", false, false, true},
        {"Untagged", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        FinishScene scene;
        scene.movement->MovementSpeed = 5.0f;
        // -7 is a marker that the height calculation cannot produce, since its results lie between
        // 1 and 40, so any other value shows that it ran.
        scene.stacker->valueElevator = -7;
        GameObject& o = scene.world.CreateObject("Both");
        o.tag = c.tag;
        // Placed far from the player, so the direct call below is the only touch.
        o.GetTransform().SetPosition({50, 50, 50});
        BoxCollider& box = o.AddComponent<BoxCollider>();
        box.isTrigger = true;
        // The object is a bonus board in every row, so a tagged row passes only if the tag case
        // ends the handler before the board is recorded.
        o.AddComponent<FinalBonusBoard>();
        scene.world.AwakePending();

        scene.stacker->OnTriggerEnter(box);
        EXPECT_EQ(scene.gameManager->State == GameStatus::finish, c.finish);
        EXPECT_EQ(scene.movement->MovementSpeed == 0.0f, c.stopped);
        EXPECT_EQ(scene.stacker->valueElevator != -7, c.elevatorCounted);
        const bool board = !c.finish && !c.stopped && !c.elevatorCounted;
        EXPECT_EQ(scene.stacker->deleteFinalBonusBoard.size(), board ? 1u : 0u);
    }
}

TEST_F(FinishTriggerTest, AnItemIsNeverTakenForAFinishObject) {
    GameObject& item = s.SpawnItem({50, 50, 50});
    // The item carries the finish tag, yet it must be picked up as an item: the stack grows to 1
    // and neither the state nor the real finish line changes.
    item.tag = "Finish";
    s.stacker->OnTriggerEnter(*item.GetComponent<BoxCollider>());
    EXPECT_EQ(s.StackSize(), 1u);
    EXPECT_NE(s.gameManager->State, GameStatus::finish);
    EXPECT_TRUE(s.finishLine->GetComponent<BoxCollider>()->IsEnabled());
}

} // namespace
