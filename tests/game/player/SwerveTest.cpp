/*
 * Checks how finger movement becomes sideways motion during a run, and how a trigger stops the
 * run. Each frame the enabled input compares the pointer with the position it stored last and puts
 * the bounded difference in inputX; the player then shifts by that delta times frame time and
 * SwerveSpeed, held within ClampX. SetUp starts the run, so input is already on when a test
 * presses the pointer.
 */
#include "game/player/StopBeforeFinish.h"
#include "tests/game/support/GameFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

class Swerve : public ::testing::Test {
protected:
    GameScene s{{LevelTemplate("L0", {})}};
    // Must stay below s: members are initialised in the order they are declared, and both input
    // and pointer are taken from the scene.
    PlayerInputController* input = s.player->GetComponent<PlayerInputController>();
    Pointer& pointer = s.world.Input();

    void SetUp() override {
        s.Step();
        s.StartRun();
    }
    float X() const { return s.player->GetTransform().Position().x; }
};

TEST_F(Swerve, APressWithoutMovementGivesNoDelta) {
    pointer.Down({500, 300});
    s.Step();
    EXPECT_FLOAT_EQ(input->inputX, 0.0f);
    s.Step(3);
    EXPECT_FLOAT_EQ(input->inputX, 0.0f);
}

TEST_F(Swerve, DeltasAreBoundedAndReleaseClearsThem) {
    pointer.Down({500, 300});
    s.Step();
    // 25 to the right is bounded to 10 and 25 back to -10, while 3 lies within the bound and
    // passes unchanged. The 10 in y plays no part.
    pointer.Move({525, 300});
    s.Step();
    EXPECT_FLOAT_EQ(input->inputX, 10.0f);
    pointer.Move({500, 300});
    s.Step();
    EXPECT_FLOAT_EQ(input->inputX, -10.0f);
    pointer.Move({503, 310});
    s.Step();
    EXPECT_FLOAT_EQ(input->inputX, 3.0f);
    pointer.Up({503, 310});
    s.Step();
    EXPECT_FLOAT_EQ(input->inputX, 0.0f);
}

TEST_F(Swerve, TheSidewaysStepIsTheDeltaTimesFrameTimeTimesSwerveSpeed) {
    pointer.Down({500, 300});
    s.Step();
    const float before = X();
    pointer.Move({506, 300});
    s.Step(1, 0.02);
    EXPECT_NEAR(X() - before, 6.0f * 0.02f * 1.0f, 1e-5f);
    // Same finger movement at a higher frame rate moves less.
    const float mid = X();
    pointer.Move({512, 300});
    s.Step(1, 0.01);
    EXPECT_NEAR(X() - mid, 6.0f * 0.01f, 1e-5f);
}

TEST_F(Swerve, TheSwervingObjectStaysWithinClampX) {
    s.movement->ClampX = {-1.0f, 1.5f};
    pointer.Down({0, 0});
    s.Step();
    float x = 0;
    // A move of 10 is the largest delta that counts; over 0.1 s at SwerveSpeed 1 it gives one
    // unit, so the limit is reached in a few frames and the rest push against it.
    for (int i = 1; i < 400; ++i) {
        x += 10;
        pointer.Move({x, 0});
        s.Step(1, 0.1);
        ASSERT_LE(X(), 1.5f);
    }
    EXPECT_FLOAT_EQ(X(), 1.5f);
    for (int i = 1; i < 400; ++i) {
        x -= 10;
        pointer.Move({x, 0});
        s.Step(1, 0.1);
        ASSERT_GE(X(), -1.0f);
    }
    EXPECT_FLOAT_EQ(X(), -1.0f);
}

TEST_F(Swerve, ADisabledInputKeepsItsLastDelta) {
    pointer.Down({500, 300});
    s.Step();
    pointer.Move({504, 300});
    s.Step();
    EXPECT_FLOAT_EQ(input->inputX, 4.0f);
    s.gameManager->State = GameStatus::finish; // disables input every frame
    s.movement->SwerveSpeed = 0.0f;
    const float x = X();
    pointer.Move({520, 300});
    s.Step(5);
    EXPECT_FLOAT_EQ(input->inputX, 4.0f);
    EXPECT_FLOAT_EQ(X(), x); // SwerveSpeed 0: no sideways motion
}

TEST_F(Swerve, EnablingWhileHeldMeasuresFromTheLastStoredPosition) {
    input->SetEnabled(false);
    s.gameManager->State = GameStatus::start;
    // Neither the press at 100 nor the move to 104 is stored while input is off. Had 104 been
    // kept, the delta below would be 2.
    pointer.Down({100, 0});
    s.Step();
    pointer.Move({104, 0});
    s.Step();
    s.gameManager->Playing(); // input comes on while the pointer is held
    pointer.Move({106, 0});
    s.Step();
    // The last stored position is still (0, 0): the first delta is 106, bounded to 10.
    EXPECT_FLOAT_EQ(input->inputX, 10.0f);
}

TEST_F(Swerve, TheRunMovesAlongWorldForwardAtMovementSpeed) {
    // Turning the player does not turn the run: 5 units a second for 0.1 s is still 0.5 along
    // world z.
    s.player->GetTransform().SetEulerAngles({0, 90, 0});
    const Vec3 before = s.player->GetTransform().Position();
    s.Step(1, 0.1);
    const Vec3 after = s.player->GetTransform().Position();
    EXPECT_NEAR(after.z - before.z, 0.5f, 1e-5f);
    EXPECT_NEAR(after.x, before.x, 1e-5f);
}

TEST_F(Swerve, OnlyThePlayersBodyTripsTheStopTrigger) {
    GameObject& stop = s.world.CreateObject("Stop");
    stop.AddComponent<BoxCollider>().isTrigger = true;
    stop.GetComponent<BoxCollider>()->size = {10, 4, 0.5f};
    stop.AddComponent<StopBeforeFinish>().movementData = s.movement;
    // At speed 5 the player has covered 1.5 after 0.3 s and 4 after 0.8 s, so the box 3 ahead is
    // met between the two checks. The item is 3 to the side in a box 10 wide; if it could trip the
    // trigger, the first check would already read 0.
    stop.GetTransform().SetPosition(s.player->GetTransform().Position() + Vec3(0, 0, 3));

    GameObject& item =
        s.SpawnItem(s.player->GetTransform().Position() + Vec3(3, 0, 3)); // inside the volume from the start
    (void)item;
    s.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 5.0f); // not there yet
    s.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 0.0f);
}

} // namespace
