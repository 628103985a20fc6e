// The way from the win screen to the next level, and a whole finish played through the scene: the
// finish line, the sell button, the elevator, the win screen and the claim button.
#include "tests/game/support/FinishFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

std::vector<ObjectTemplate> ThreeLevels() {
    return {LevelTemplate("L0", {}), LevelTemplate("L1", {}), LevelTemplate("L2", {})};
}

// What the next-level sequence must leave behind, whatever the finish changed.
void ExpectFinishReset(FinishScene& s) {
    EXPECT_EQ(s.gameManager->State, GameStatus::start);
    EXPECT_FALSE(s.winScreen->ActiveSelf());
    EXPECT_FALSE(s.claim->ActiveSelf());
    EXPECT_TRUE(s.claimClick->IsEnabled());
    EXPECT_TRUE(s.stacker->deleteAfterFinish.empty());
    EXPECT_TRUE(s.stacker->deleteFinalBonusBoard.empty());
    EXPECT_TRUE(s.finishLine->GetComponent<BoxCollider>()->IsEnabled());
    EXPECT_TRUE(s.finalBonus3->GetComponent<BoxCollider>()->IsEnabled());
    EXPECT_TRUE(math::ApproxEqual(s.money->GetTransform().LocalPosition(), MONEY_START));
    EXPECT_FALSE(s.handAnimator->IsEnabled());
    EXPECT_FALSE(s.handAnimator->GetBool("On"));
    EXPECT_FALSE(s.handAnimator->GetBool("Off"));
    EXPECT_EQ(s.Money(), 0);
    EXPECT_FALSE(s.stacker->finishGame);
    for (GameObject* board : s.boards) {
        SCOPED_TRACE(board->name);
        EXPECT_TRUE(math::ApproxEqual(board->GetTransform().LocalScale(), BOARD_REST_SCALE, 1e-4f));
        EXPECT_TRUE(board->GetComponent<BoxCollider>()->IsEnabled());
        EXPECT_FALSE(board->Child(0)->ActiveSelf());
    }
}

// A finish as the elevator left it, without playing the run.
void FinishedRun(FinishScene& s, int items) {
    std::vector<GameObject*> stacked = s.GiveStack(items);
    s.gameManager->State = GameStatus::finish;
    s.finishLine->GetComponent<BoxCollider>()->SetEnabled(false);
    s.finalBonus3->GetComponent<BoxCollider>()->SetEnabled(false);
    s.stacker->StartObjectOnPodnos();
    GameObject& board = *s.boards[1];
    board.GetComponent<BoxCollider>()->SetEnabled(false);
    board.Child(0)->SetActive(true);
    s.stacker->deleteFinalBonusBoard.emplace_back(&board);
    s.stacker->valueElevator = 5;
    s.stacker->FinishElevator();
    s.StepSeconds(4.3);
    ASSERT_EQ(s.gameManager->State, GameStatus::win);
    s.StepSeconds(3.1);
    ASSERT_TRUE(s.claim->ActiveSelf());
}

TEST(NextLevel, TheSequenceTakesTheFinishDownInThreeSteps) {
    FinishScene s(ThreeLevels());
    FinishedRun(s, 4);
    std::vector<Ref<GameObject>> items(s.stacker->deleteAfterFinish.begin(),
                                       s.stacker->deleteAfterFinish.end());
    ASSERT_EQ(s.levels->_indexLevel, 1);

    s.PressClaim();
    EXPECT_FALSE(s.claimClick->IsEnabled()); // the wiring: no second press
    // 1.5 s: the finish hand is told to go.
    s.StepSeconds(1.5 - DT);
    EXPECT_FALSE(s.handAnimator->GetBool("Off"));
    s.Step();
    EXPECT_TRUE(s.handAnimator->GetBool("Off"));
    // 0.2 s later: the player stands at the start of the level built during the ride.
    s.StepSeconds(0.2 - DT);
    EXPECT_TRUE(s.stacker->finishGame);
    s.Step();
    EXPECT_FALSE(s.stacker->finishGame);
    EXPECT_TRUE(math::ApproxEqual(s.player->GetTransform().Position(), Vec3(0.0f, 0.0f, 81.1f)));
    EXPECT_EQ(s.Money(), 0);
    EXPECT_TRUE(s.camera->GetComponent<PositionConstraint>()->IsEnabled());
    EXPECT_EQ(s.gameManager->State, GameStatus::win);
    // 1 s later the rest, in one frame.
    s.StepSeconds(1.0 - DT);
    EXPECT_EQ(s.gameManager->State, GameStatus::win);
    EXPECT_TRUE(s.winScreen->ActiveSelf());
    s.Step();
    ExpectFinishReset(s);
    s.Step();
    for (const Ref<GameObject>& item : items)
        EXPECT_FALSE(item);
    EXPECT_TRUE(s.ui->startScreen->ActiveSelf());
}

// The whole finish through the scene. The run from the sell button to the elevator belongs to the
// café sequences; the test drives it the way the run without a café does (on the frame after the
// press at speed 12, the elevator 3.2 s later), so it holds with or without them.
class FinishFlow : public ::testing::Test {
protected:
    FinishScene s{ThreeLevels()};

    void PlayFinish(int items, int32_t bonusMoney) {
        s.RunUpToFinishLine();
        s.GiveStack(items);
        s.stacker->AddMoneyOnLevel(bonusMoney);
        ASSERT_GE(s.StepUntil([&] { return s.gameManager->State == GameStatus::finish; }, 1.0), 0.0);
        ASSERT_GE(s.StepUntil([&] { return s.movement->MovementSpeed == 0.0f; }, 4.0), 0.0)
            << "the stop trigger";
        ASSERT_GE(s.StepUntil([&] { return s.sellButton->ActiveSelf(); }, 2.0), 0.0);
        s.Step();
        s.PressSell();
        s.Step();
        s.movement->MovementSpeed = 12.0f;
        s.StepSeconds(3.2 - DT);
        s.stacker->FinishElevator();
    }
};

TEST_F(FinishFlow, FromTheFinishLineToTheStartOfTheNextLevel) {
    const int32_t money = 2 * 5 + 60; // five items and a bonus: height 7
    s.Haptics().entries.clear();
    PlayFinish(5, 60);
    // The trays took the stack, the elevator height and the payout snapshot are taken.
    EXPECT_EQ(s.StackSize(), 0u);
    EXPECT_EQ(s.stacker->valueElevator, 7);
    EXPECT_EQ(s.stacker->moneyOnLevelInt, money);
    EXPECT_TRUE(math::ApproxEqual(s.player->GetTransform().Position(), ELEVATOR_SPOT, 1e-3f));
    EXPECT_EQ(s.levels->CurrentLevel(), nullptr); // destroyed at FinalBonus2

    s.StepSeconds(1.7);
    // The boards passed pulsed and ticked; the one the body stops in lit up.
    const int lit = BoardForHeight(7);
    for (int i = 0; i < BOARD_COUNT; ++i) {
        SCOPED_TRACE(i);
        const bool passed = i <= lit;
        const size_t times =
            std::count_if(s.stacker->deleteFinalBonusBoard.begin(), s.stacker->deleteFinalBonusBoard.end(),
                          [&](const Ref<GameObject>& b) { return b.Get() == s.boards[i]; });
        EXPECT_EQ(times, passed ? 1u : 0u);
        EXPECT_EQ(s.boards[i]->Child(0)->ActiveSelf(), i == lit);
        EXPECT_EQ(s.boards[i]->GetComponent<BoxCollider>()->IsEnabled(), i != lit);
    }
    // The display passed into the x2 zone.
    EXPECT_EQ(s.multiMoneyText->text, "+" + std::to_string(2 * money));
    EXPECT_EQ(s.moneyText->text, "+" + std::to_string(money));

    ASSERT_GE(s.StepUntil([&] { return s.claim->ActiveSelf(); }, 6.0), 0.0);
    EXPECT_EQ(s.gameManager->State, GameStatus::win);
    EXPECT_EQ(s.levels->_indexLevel, 1);
    s.PressClaim();
    s.StepSeconds(2.7 + DT);
    ExpectFinishReset(s);
    EXPECT_TRUE(math::ApproxEqual(s.player->GetTransform().Position(), Vec3(0.0f, 0.0f, 81.1f)));
}

TEST_F(FinishFlow, TheSecondFinishRidesAgain) {
    PlayFinish(2, 0);
    ASSERT_GE(s.StepUntil([&] { return s.claim->ActiveSelf(); }, 9.0), 0.0);
    s.PressClaim();
    s.StepSeconds(2.8);
    ASSERT_EQ(s.gameManager->State, GameStatus::start);

    PlayFinish(3, 0);
    ASSERT_GE(s.StepUntil([&] { return s.gameManager->State == GameStatus::win; }, 6.0), 0.0);
    EXPECT_EQ(s.levels->_indexLevel, 2);
    // The finish line opened the second finish: its sale ran to the elevator and on to the rise.
    EXPECT_NEAR(s.camera->GetTransform().EulerAngles().x, 24.0f, 1e-2f);
}

} // namespace
