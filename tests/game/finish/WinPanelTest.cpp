// The win panel: the claim button after a pause, the progress slider a moment after opening, and
// the turning glow.
#include "tests/game/support/FinishFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

class WinPanelTest : public ::testing::Test {
protected:
    FinishScene s;

    // The win state shows the screen in the next frame; returns once it is open.
    void OpenWinScreen() {
        s.gameManager->State = GameStatus::win;
        s.Step();
        ASSERT_TRUE(s.winScreen->ActiveInHierarchy());
    }
};

TEST_F(WinPanelTest, TheClaimButtonShowsThreeSecondsAfterTheScreenOpens) {
    OpenWinScreen();
    const double shown = s.StepUntil([&] { return s.claim->ActiveSelf(); }, 4.0);
    EXPECT_NEAR(shown, 3.0, DT + 1e-6);
}

TEST_F(WinPanelTest, TheProgressSliderIsCalledPointThreeSecondsAfterTheScreenOpens) {
    OpenWinScreen();
    InvokeScheduler& invokes = s.world.Invokes();
    ASSERT_TRUE(invokes.IsInvoking(*s.winPanel, "OpenFillImage"));
    const double called = s.StepUntil([&] { return !invokes.IsInvoking(*s.winPanel, "OpenFillImage"); }, 1.0);
    EXPECT_NEAR(called, 0.3, DT + 1e-6);
    EXPECT_TRUE(invokes.IsInvoking(*s.winPanel, "OpenGetButton"));
}

TEST_F(WinPanelTest, ClosingHidesTheClaimButtonAndReopeningWaitsAgain) {
    OpenWinScreen();
    s.StepSeconds(3.1);
    ASSERT_TRUE(s.claim->ActiveSelf());
    s.gameManager->Startt();
    s.winScreen->SetActive(false);
    EXPECT_FALSE(s.claim->ActiveSelf());

    s.Step();
    OpenWinScreen();
    s.StepSeconds(2.9);
    EXPECT_FALSE(s.claim->ActiveSelf());
    s.StepSeconds(0.2);
    EXPECT_TRUE(s.claim->ActiveSelf());
}

// A fixed step per frame: the same number of frames turns the glow as far at any frame time.
TEST_F(WinPanelTest, TheGlowTurnsAFixedStepPerFrameAboutItsOwnZ) {
    s.glow->SetLocalRotation(math::FromEuler({0.0f, 0.0f, 10.0f}));
    OpenWinScreen();
    const Quat start = s.glow->LocalRotation();
    s.Step(100, 1.0 / 60.0);
    s.Step(100, 1.0 / 20.0);
    const Quat turned = start * glm::angleAxis(200 * 0.3f * math::DEG2RAD, Vec3(0, 0, 1));
    EXPECT_TRUE(math::ApproxEqual(s.glow->LocalRotation(), turned, 1e-4f));
    EXPECT_NEAR(s.glow->LocalEulerAngles().z, math::ToEuler(start).z + 60.0f, 1e-2f);
}

} // namespace
