// The sell button: the choice of the sequences its press starts, and its scene wiring.
#include "game/finish/SellSequences.h"
#include "tests/game/support/FinishFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

// One scene serves all four rows, so each row sets both cafés again instead of relying on the row
// before. The choice comes from the flags at the moment of the call, with no frame stepped in
// between. Two open cafés choose both zone sequences, and the run without a café is chosen only
// when both are closed.
TEST(SellSequences, OneSequencePerOpenCafeOrTheRunWithoutOne) {
    struct Case {
        bool cafe1, cafe2;
        bool zone1, zone2, none;
    };
    const Case cases[] = {
        {true, true, true, true, false},
        {true, false, true, false, false},
        {false, true, false, true, false},
        {false, false, false, false, true},
    };
    FinishScene s;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cafe1 " << c.cafe1 << ", cafe2 " << c.cafe2);
        s.cafe1->SetActive(c.cafe1);
        s.cafe2->SetActive(c.cafe2);
        const SellSequences chosen = SellSequences::For(*s.gameManager);
        EXPECT_EQ(chosen.checkActiveZone1, c.zone1);
        EXPECT_EQ(chosen.checkActiveZone2, c.zone2);
        EXPECT_EQ(chosen.nonActiveZone, c.none);
    }
}

TEST(SellSequences, ACafeIsOpenByItsOwnFlagWhateverItsParentShows) {
    FinishScene s;
    GameObject& closedParent = s.world.CreateObject("ClosedParent");
    closedParent.SetActive(false);
    s.cafe1->GetTransform().SetParent(&closedParent.GetTransform());
    s.cafe1->SetActive(true);
    // Confirms that the café's own flag and its visible state really differ here; otherwise the
    // checks below would prove nothing about which of the two is read.
    ASSERT_FALSE(s.cafe1->ActiveInHierarchy());
    const SellSequences chosen = SellSequences::For(*s.gameManager);
    EXPECT_TRUE(chosen.checkActiveZone1);
    EXPECT_FALSE(chosen.nonActiveZone);
}

TEST(SellButton, APressPlaysSelectionOnceAndHidesTheButton) {
    FinishScene s;
    s.sellButton->SetActive(true);
    s.Step();
    // Drops whatever the first frame recorded, so the count of one below belongs to the press
    // alone.
    s.Haptics().entries.clear();
    s.PressSell();
    ASSERT_EQ(s.Haptics().entries.size(), 1u);
    EXPECT_EQ(s.Haptics().entries[0].preset, HapticPreset::Selection);
    EXPECT_FALSE(s.sellButton->ActiveSelf());
    // A second tap finds no button to press.
    EXPECT_FALSE(s.world.Ui().Click(*s.sellClick).Clicked());
}

// Through what the sequences do: without a café the run starts on the frame after the press; with
// one it starts after that café's 1 s delivery. Either way the elevator rides once.
TEST(SellButton, ThePressStartsTheRunWithoutACafeAtOnceAndWithOneAfterItsDelivery) {
    struct Case {
        bool cafe1, cafe2;
        double runsAfter;
    };
    const Case cases[] = {
        {false, false, DT}, {true, false, 1.0 + DT}, {false, true, 1.0 + DT}, {true, true, 1.0 + DT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cafe1 " << c.cafe1 << ", cafe2 " << c.cafe2);
        // A new scene for each row, because a finished run changes the level index and the state.
        // The extra levels leave room to see an index that moved too far.
        FinishScene s({LevelTemplate("L0", {}), LevelTemplate("L1", {}), LevelTemplate("L2", {})});
        s.gameManager->State = GameStatus::finish;
        // Starts from zero so that reaching 12 marks the moment the run begins.
        s.movement->MovementSpeed = 0.0f;
        s.cafe1->SetActive(c.cafe1);
        s.cafe2->SetActive(c.cafe2);
        s.sellButton->SetActive(true);
        s.Step();
        s.PressSell();
        const double runs = s.StepUntil([&] { return s.movement->MovementSpeed == 12.0f; }, 2.0);
        EXPECT_NEAR(runs, c.runsAfter, 1e-6);
        s.StepSeconds(9.0);
        // Index 1 in the last row too: two open cafés start two sequences, yet the level advances
        // once.
        EXPECT_EQ(s.levels->_indexLevel, 1);
        EXPECT_EQ(s.gameManager->State, GameStatus::win);
    }
}

} // namespace
