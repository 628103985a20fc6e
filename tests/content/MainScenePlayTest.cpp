// The main scene really plays: a run from the start screen through the finish, the sale, the
// elevator and the win screen to the start screen of the next level, with the finish area laid out
// so that the game's fixed timings work.
#include "content/FinishBuilder.h"
#include "game/cafe/IdleArcadeManager.h"
#include "tests/content/MainSceneFixture.h"

using namespace mainscene;

namespace {

const char* SMALL_LEVEL = R"({"endLine": 120, "pieces": [
  {"type": "item", "x": 0, "y": 0, "z": 95},
  {"type": "item", "x": 0, "y": 0, "z": 99},
  {"type": "item", "x": 0, "y": 0, "z": 101},
  {"type": "item", "x": 0, "y": 0, "z": 103},
  {"type": "gate", "tag": "Flour", "z": 108}
]})";

class Finish : public ::testing::Test {
protected:
    explicit Finish(int32_t wallet = 0) : s(Levels(), Services(wallet)) {}

    static std::vector<content::LevelFile> Levels() {
        return {LevelFromText(SMALL_LEVEL, 0), LevelFromText(SMALL_LEVEL, 1)};
    }
    static WorldServices Services(int32_t wallet) {
        WorldServices services = WorldServices::Quiet();
        services.store = std::make_unique<MemoryStore>();
        services.store->SetInt(ShopManager::MoneyKey, wallet);
        return services;
    }

    // From the start screen to the finish view with the sell button shown.
    void RunToTheFinish() {
        ASSERT_TRUE(s.problems.empty()) << s.problems.front();
        s.Step();
        ASSERT_TRUE(s.Press(content::controls::START).Clicked());
        s.SteerTo(0.0f);
        ASSERT_TRUE(s.StepUntil([&] { return s.Game().State == GameStatus::finish; }, 20.0));
        s.LetGo();
        ASSERT_TRUE(s.StepUntil([&] { return s.Shown(content::controls::SELL); }, 5.0));
    }

    MainSceneRun s;
};

TEST_F(Finish, ARunGoesFromTheStartScreenToTheNextLevel) {
    RunToTheFinish();
    EXPECT_EQ(s.Player().Stacks().size(), 4u);
    ClickReport sell = s.Press(content::controls::SELL);
    ASSERT_TRUE(sell.Clicked()) << sell.reason;
    EXPECT_FALSE(s.Shown(content::controls::SELL)) << "the button hides on its press";
    EXPECT_FALSE(s.Press(content::controls::SELL).Clicked());
    ASSERT_TRUE(s.StepUntil([&] { return s.Game().State == GameStatus::win; }, 12.0));
    ASSERT_TRUE(s.StepUntil([&] { return s.Shown(content::controls::CLAIM); }, 5.0));
    const int32_t payout = s.Player().moneyOnLevelInt;
    EXPECT_EQ(payout, 4 * 2 + 4 * 2);
    ClickReport claim = s.Press(content::controls::CLAIM);
    ASSERT_TRUE(claim.Clicked()) << claim.reason;
    EXPECT_FALSE(s.Press(content::controls::CLAIM).Clicked()) << "the claim button turns off on its press";
    ASSERT_TRUE(s.StepUntil([&] { return s.Game().State == GameStatus::start; }, 5.0));
    s.StepSeconds(1.0);
    EXPECT_EQ(s.Wallet(), payout);
    EXPECT_EQ(s.Levels()._indexLevel, 1);
    EXPECT_TRUE(s.Shown(content::controls::START));
    EXPECT_FALSE(s.Shown(content::controls::SELL));
    EXPECT_NEAR(s.PlayerAt().z, content::StartZOfLevel(1), 1e-3f);
    // The next run plays on the new level.
    ASSERT_TRUE(s.Press(content::controls::START).Clicked());
    s.SteerTo(0.0f);
    ASSERT_TRUE(s.StepUntil([&] { return s.Player().Stacks().size() == 4; }, 20.0));
}

// The sell button shows when the finish camera arrives, 1.9 s after the finish line; by then the
// stop trigger must have halted the run, or the press would set off a run that the stop then halts.
TEST_F(Finish, TheRunHaltsBeforeTheSellButtonShows) {
    RunToTheFinish();
    EXPECT_FLOAT_EQ(s.Player().movementData->MovementSpeed, 0.0f);
    EXPECT_GT(s.PlayerAt().z, content::FINISH_LINE_Z);
    EXPECT_LT(s.PlayerAt().z, content::STOP_Z);
}

// After the press the runner, at speed 12, crosses "FinalBonus2" and lands on the elevator, where
// "FinalBonus3" counts the height, well before the elevator rises 3.2 s after the run began.
TEST_F(Finish, TheRunnerReachesTheElevatorWellBeforeItRises) {
    RunToTheFinish();
    ASSERT_TRUE(s.Press(content::controls::SELL).Clicked());
    ASSERT_TRUE(s.StepUntil([&] { return s.Player().movementData->MovementSpeed == 12.0f; }, 1.0));
    const double ran = s.world.GetTime().time;
    ASSERT_TRUE(s.StepUntil([&] { return s.Player().movementData->MovementSpeed == 0.0f; }, 3.2));
    const double atBonus2 = s.world.GetTime().time - ran;
    ASSERT_TRUE(s.StepUntil([&] { return s.Player().moneyOnLevelInt != 0; }, 3.2));
    const double atBonus3 = s.world.GetTime().time - ran;
    EXPECT_LT(atBonus2, 1.5);
    EXPECT_LT(atBonus3, 2.5);
    EXPECT_EQ(s.Player().valueElevator, 2);
    // Still on the ground when the rise begins, at the elevator's spot.
    s.StepSeconds(3.2 - atBonus3 - 0.1);
    EXPECT_TRUE(math::ApproxEqual(s.PlayerAt(), content::ELEVATOR_SPOT, 1e-3f));
}

class FinishWithMoney : public Finish {
protected:
    FinishWithMoney() : Finish(150) {}
};

// A zone is bought at the finish view, where its button is in sight; its café takes the top three
// cakes of the sale at once.
TEST_F(FinishWithMoney, ACafeBoughtAtTheFinishTakesTheTopCakes) {
    RunToTheFinish();
    ClickReport buy = s.Press(content::controls::ZONE1);
    ASSERT_TRUE(buy.Clicked()) << buy.reason;
    EXPECT_EQ(s.Wallet(), 50);
    EXPECT_TRUE(s.Game().cafe1->ActiveSelf());
    EXPECT_EQ(s.Press(content::controls::ZONE2).result, ClickResult::Disabled) << "2000 is out of reach";
    const int32_t before = s.MoneyOnLevel();
    ASSERT_TRUE(s.Press(content::controls::SELL).Clicked());
    s.Step(2);
    EXPECT_EQ(s.Player().Stacks().size(), 1u);
    EXPECT_EQ(s.MoneyOnLevel(), before + 60);
    ASSERT_TRUE(s.StepUntil([&] { return s.Game().State == GameStatus::win; }, 12.0));
    EXPECT_EQ(s.Player().moneyOnLevelInt, before + 60);
}

} // namespace
