// The elevator: its height from the money of the level, the ride and its timeline, one ride per
// finish, and the clean-up lists for the next run.
#include "tests/game/support/FinishFixture.h"

#include <gtest/gtest.h>
#include <limits>

using namespace fixture;

namespace {

// Three levels leave room for two rides in a row, from index 0 to 1 and on to 2.
std::vector<ObjectTemplate> ThreeLevels() {
    return {LevelTemplate("L0", {}), LevelTemplate("L1", {}), LevelTemplate("L2", {})};
}

TEST(ElevatorHeight, OneUnitPerTenOfMoneyRoundedUpBetweenOneAndForty) {
    struct Row {
        int32_t money;
        int32_t height;
    };
    // The height is the money divided by ten, rounded up, then held between 1 and 40: 11 gives 2,
    // 151 gives 16, 0 is lifted to 1 and 401 would be 41 but is cut to 40. The last row catches
    // rounding done by adding 9 first, which would overflow a 32-bit int.
    const Row rows[] = {{0, 1},
                        {1, 1},
                        {10, 1},
                        {11, 2},
                        {20, 2},
                        {21, 3},
                        {150, 15},
                        {151, 16},
                        {399, 40},
                        {400, 40},
                        {401, 40},
                        {5000, 40},
                        {std::numeric_limits<int32_t>::max(), 40}};
    // One scene serves the whole table, as a row's money replaces the previous amount and the
    // height is worked out afresh.
    FinishScene s;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.money);
        Stacker::SetMoneyOnLevel(s.world, row.money);
        s.stacker->ValueElevatorCounter();
        EXPECT_EQ(s.stacker->valueElevator, row.height);
    }
}

TEST(ElevatorHeight, NegativeMoneyKeepsTheLastHeight) {
    FinishScene s;
    EXPECT_EQ(s.stacker->valueElevator, 0); // before the first finish
    Stacker::SetMoneyOnLevel(s.world, -2);
    s.stacker->ValueElevatorCounter();
    EXPECT_EQ(s.stacker->valueElevator, 0);
    // 55 rounds up to height 6, and the negative amount that follows must leave that 6 in place
    // rather than clamp it to 1.
    Stacker::SetMoneyOnLevel(s.world, 55);
    s.stacker->ValueElevatorCounter();
    Stacker::SetMoneyOnLevel(s.world, std::numeric_limits<int32_t>::min());
    s.stacker->ValueElevatorCounter();
    EXPECT_EQ(s.stacker->valueElevator, 6);
}

// The ride, timed from the call, at several fixed frame times.
class ElevatorTimeline : public ::testing::TestWithParam<double> {};

TEST_P(ElevatorTimeline, TheRideLightsTheBoardsShowsTheHandBuildsTheNextLevelAndWins) {
    const double dt = GetParam();
    FinishScene s(ThreeLevels());
    s.gameManager->State = GameStatus::finish;
    s.Step(1, dt);
    // The height is set directly, so the ride's timing is tested apart from the money calculation.
    s.stacker->valueElevator = 9;
    // The money object starts at its own height, so its expected path runs from there to 9 while
    // the player's runs from 0.
    const float moneyStart = s.money->GetTransform().LocalPosition().y;

    s.stacker->FinishElevator();
    // -1 marks an event not seen yet; the first frame that shows it stores its time, and an event
    // that never comes fails the comparison at the end.
    double tBool = -1, tHand = -1, tLoad = -1, tWin = -1;
    double t = 0;
    bool checkedMiddle = false, checkedTop = false;
    while (t < 5.0) {
        s.Step(1, dt);
        t += dt;
        // The small allowance absorbs rounding in the summed time. At 0.02 s a frame the first
        // match is 0.76 s, not 0.75, so the expected height is computed from t itself.
        if (!checkedMiddle && t >= 0.75 - 1e-9) {
            // OutCubic: seven eighths of the way at half time.
            const float eased = 1.0f - std::pow(1.0f - static_cast<float>(t / 1.5), 3.0f);
            EXPECT_NEAR(s.player->GetTransform().LocalPosition().y, 9.0f * eased, 0.05f);
            EXPECT_NEAR(s.money->GetTransform().LocalPosition().y, moneyStart + (9.0f - moneyStart) * eased,
                        0.05f);
            checkedMiddle = true;
        }
        // One frame beyond 1.5 s is allowed before both objects must stand exactly at the target
        // height.
        if (!checkedTop && t >= 1.5 + dt) {
            EXPECT_FLOAT_EQ(s.player->GetTransform().LocalPosition().y, 9.0f);
            EXPECT_FLOAT_EQ(s.money->GetTransform().LocalPosition().y, 9.0f);
            checkedTop = true;
        }
        if (tBool < 0 && s.stacker->finishGame) {
            tBool = t;
            EXPECT_FALSE(s.body->GetTransform().Child(1)->GetGameObject().ActiveSelf());
        }
        if (tHand < 0 && s.handAnimator->IsEnabled()) {
            tHand = t;
            EXPECT_TRUE(s.handAnimator->GetBool("On"));
        }
        // The index and the built level are checked in the same frame, so the counter may not run
        // ahead of the level.
        if (tLoad < 0 && s.levels->_indexLevel == 1) {
            tLoad = t;
            ASSERT_NE(s.levels->CurrentLevel(), nullptr);
            EXPECT_EQ(s.levels->CurrentLevel()->name, "L1");
        }
        if (tWin < 0 && s.gameManager->State == GameStatus::win) tWin = t;
    }
    // Events are only seen at frame ends, so a time may be off by one frame, plus a little for
    // rounding.
    const double frame = dt + 1e-6;
    EXPECT_NEAR(tBool, 1.6, frame);
    EXPECT_NEAR(tHand, 2.3, frame);
    EXPECT_NEAR(tLoad, 3.5, frame);
    EXPECT_NEAR(tWin, 4.2, frame);
    EXPECT_TRUE(checkedTop);
    // The win shows the win screen; the next level is built but the player is not on it yet.
    s.Step(1, dt);
    EXPECT_TRUE(s.winScreen->ActiveInHierarchy());
    EXPECT_NEAR(s.player->GetTransform().LocalPosition().y, 9.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, ElevatorTimeline, ::testing::Values(1.0 / 60.0, 1.0 / 30.0, 0.02));

// With both cafés open two sequences reach their end; each ride would load another level.
TEST(ElevatorRide, RunsOncePerFinishHoweverOftenItIsCalled) {
    FinishScene s(ThreeLevels());
    s.gameManager->State = GameStatus::finish;
    s.stacker->valueElevator = 3;
    s.stacker->FinishElevator();
    s.stacker->FinishElevator();
    s.StepSeconds(1.0);
    s.stacker->FinishElevator(); // a late second call must not restart the rise
    // This brings the total just past 1.5 s. A rise restarted at 1.0 s would still be under way
    // and short of 3.
    s.StepSeconds(0.5 + 2 * DT);
    EXPECT_FLOAT_EQ(s.player->GetTransform().LocalPosition().y, 3.0f);
    s.StepSeconds(2.5);
    s.stacker->FinishElevator(); // after the level change
    // Long enough for a second ride to reach its level change at 3.5 s, so an index of 1 proves
    // that none was started.
    s.StepSeconds(5.0);
    EXPECT_EQ(s.levels->_indexLevel, 1);
}

TEST(ElevatorRide, TheNextFinishLineAllowsTheNextRide) {
    FinishScene s(ThreeLevels());
    s.stacker->FinishElevator();
    s.StepSeconds(4.5);
    ASSERT_EQ(s.levels->_indexLevel, 1);

    // Touching the finish line is what permits another ride. Of the two calls that follow only one
    // takes effect, so the index goes from 1 to 2.
    s.stacker->OnTriggerEnter(*s.finishLine->GetComponent<BoxCollider>());
    s.stacker->FinishElevator();
    s.stacker->FinishElevator();
    s.StepSeconds(4.5);
    EXPECT_EQ(s.levels->_indexLevel, 2);
}

// ---------------------------------------------------------------- clean-up for the next run

TEST(FinishCleanUp, BonusBoardsAreRestoredFromTheirListEvenWhenListedTwice) {
    FinishScene s;
    s.stacker->DeleteFinishBonusBoard(); // an empty list: nothing to do
    EXPECT_TRUE(s.stacker->deleteFinalBonusBoard.empty());

    // Board 1 is listed twice, so its second restore works on a board that is already back at
    // rest.
    for (int i : {1, 3, 1}) {
        GameObject& board = *s.boards[static_cast<size_t>(i)];
        board.GetTransform().SetLocalScale({1.3f, 1.0f, 0.5f});
        board.GetComponent<BoxCollider>()->SetEnabled(false);
        board.Child(0)->SetActive(true);
        s.stacker->deleteFinalBonusBoard.emplace_back(&board);
    }
    // This object has neither the collider nor the child of a board and is destroyed before the
    // clean-up, which must skip its dead reference.
    GameObject& gone = s.world.CreateObject("GoneBoard");
    s.stacker->deleteFinalBonusBoard.emplace_back(&gone);
    s.world.Destroy(&gone);
    s.Step();

    s.stacker->DeleteFinishBonusBoard();
    EXPECT_TRUE(s.stacker->deleteFinalBonusBoard.empty());
    for (int i : {1, 3}) {
        const GameObject& board = *s.boards[static_cast<size_t>(i)];
        EXPECT_TRUE(math::ApproxEqual(board.GetTransform().LocalScale(), BOARD_REST_SCALE));
        EXPECT_TRUE(board.GetComponent<BoxCollider>()->IsEnabled());
        EXPECT_FALSE(board.Child(0)->ActiveSelf());
    }
}

TEST(FinishCleanUp, TheRunsItemsAreDestroyedOnceAndTheListEmptied) {
    FinishScene s;
    std::vector<GameObject*> items = s.GiveStack(3);
    s.stacker->deleteAfterFinish.emplace_back(items[1]); // recorded twice
    // References are taken while the items still exist; they turn false on destruction, whereas
    // the raw pointers would dangle.
    std::vector<Ref<GameObject>> refs(items.begin(), items.end());
    s.world.Destroy(items[2]); // gone before the clean-up
    s.Step();

    s.stacker->DeleteObjectAfterFinish();
    EXPECT_TRUE(s.stacker->deleteAfterFinish.empty());
    // Destruction takes effect with the next step, so the references are tested only after it.
    s.Step();
    for (const Ref<GameObject>& item : refs)
        EXPECT_FALSE(item);
}

} // namespace
