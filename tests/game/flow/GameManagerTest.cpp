/*
 * Checks what the game manager imposes in the start, playing, finish and win states: the screens
 * shown, the player's input, running and collider, and the speeds. A test sets the state directly
 * or through StartRun and Startt, then steps a frame, because a state takes effect when a frame
 * runs. Several tests disturb a value first, to tell what is set again every frame from what is
 * left alone.
 */
#include "tests/game/support/GameFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

GameScene OneLevel() {
    return GameScene({LevelTemplate("L0", {})});
}

// These three helpers read a component's own enabled flag and dereference it unchecked, so the
// object must carry that component.
bool Collider(GameObject* o) {
    return o->GetComponent<BoxCollider>()->IsEnabled();
}
bool Input(GameScene& s) {
    return s.player->GetComponent<PlayerInputController>()->IsEnabled();
}
bool Running(GameScene& s) {
    return s.player->GetComponent<PlayerMovementController>()->IsEnabled();
}

TEST(GameManager, SceneStartsInTheStartStateWithThePlayerHeld) {
    GameScene s = OneLevel();
    s.Step();
    EXPECT_EQ(s.gameManager->State, GameStatus::start);
    EXPECT_TRUE(s.ui->panels->ActiveSelf());
    EXPECT_TRUE(s.ui->startScreen->ActiveSelf());
    EXPECT_FALSE(Input(s));
    EXPECT_FALSE(Running(s));
    EXPECT_FALSE(Collider(s.body));
    EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 5.0f);
    EXPECT_FALSE(s.gameManager->levelNumber2->ActiveSelf());
}

TEST(GameManager, TheStartStateUndoesChangesEveryFrame) {
    GameScene s = OneLevel();
    s.Step();
    // None of these values fits the start state. One frame puts all three back with no change of
    // state in between, so the state is applied continuously and not just on entry.
    s.body->GetTransform().SetLocalPosition({1, 2, 3});
    s.movement->MovementSpeed = 12.0f;
    s.ui->startScreen->SetActive(false);
    s.Step();
    EXPECT_EQ(s.body->GetTransform().LocalPosition(), Vec3(0.0f));
    EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 5.0f);
    EXPECT_TRUE(s.ui->startScreen->ActiveSelf());
}

TEST(GameManager, PlayingSwitchesControlOnAndResetsSwerveSpeedEveryFrame) {
    GameScene s = OneLevel();
    s.Step();
    s.StartRun();
    EXPECT_EQ(s.gameManager->State, GameStatus::playing);
    EXPECT_TRUE(Input(s));
    EXPECT_TRUE(Running(s));
    EXPECT_TRUE(Collider(s.body));
    EXPECT_FALSE(s.ui->startScreen->ActiveSelf());
    EXPECT_TRUE(s.ui->playScreen->ActiveSelf());
    EXPECT_TRUE(s.gameManager->levelNumber2->ActiveSelf());

    // Each value differs from what playing would set, so the frame shows which ones it owns: the
    // swerve speed returns from 3 to 1 and input comes back on, while the movement speed stays at
    // 4.
    s.movement->SwerveSpeed = 3.0f;
    s.movement->MovementSpeed = 4.0f;
    s.player->GetComponent<PlayerInputController>()->SetEnabled(false);
    s.Step();
    EXPECT_FLOAT_EQ(s.movement->SwerveSpeed, 1.0f);
    EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 4.0f); // not the playing step's business
    EXPECT_TRUE(Input(s));
}

TEST(GameManager, FinishTakesInputAwayButKeepsTheRun) {
    GameScene s = OneLevel();
    s.Step();
    s.StartRun();
    s.gameManager->State = GameStatus::finish;
    s.Step();
    EXPECT_FALSE(Input(s));
    EXPECT_TRUE(Running(s));
    EXPECT_FALSE(s.gameManager->levelNumber2->ActiveSelf());
    // Measured after the finish state has already had a frame, so the gain in z comes from running
    // without input.
    const float z = s.player->GetTransform().Position().z;
    s.Step();
    EXPECT_GT(s.player->GetTransform().Position().z, z);
}

TEST(GameManager, WinShowsTheWinScreenOverThePlayScreenAndStartReturns) {
    GameScene s = OneLevel();
    s.Step();
    s.StartRun();
    s.gameManager->State = GameStatus::win;
    s.Step();
    EXPECT_TRUE(s.ui->panels->ActiveSelf());
    EXPECT_TRUE(s.ui->winScreen->ActiveSelf());
    EXPECT_TRUE(s.ui->playScreen->ActiveSelf());
    EXPECT_FALSE(Running(s));

    // The call alone is not enough for the screens: they change in the frame that follows.
    s.gameManager->Startt();
    s.Step();
    EXPECT_EQ(s.gameManager->State, GameStatus::start);
    EXPECT_TRUE(s.ui->startScreen->ActiveSelf());
    EXPECT_FALSE(s.gameManager->levelNumber2->ActiveSelf());
    EXPECT_TRUE(s.ui->playScreen->ActiveSelf()); // nothing here hides it
}

} // namespace
