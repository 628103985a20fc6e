/*
 * Checks the sideways shift of the player's body at a gate, as a table of cases run through one
 * parameterized test. Each case gives the gate's tag, its side markers and the local x the body
 * must reach, or no target when it must stay at 0. The test places the gate on the player, steps
 * once for the contact, then lets the tween run out.
 */
#include "tests/game/support/TrackFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>

using namespace fixture;

namespace {

struct ShiftCase {
    const char* tag;
    bool right;
    bool left;
    std::optional<float> target; // none: no side shift
    friend void PrintTo(const ShiftCase& c, std::ostream* os) {
        *os << '"' << c.tag << '"' << (c.right ? " R" : "") << (c.left ? " L" : "");
    }
};

class SideShift : public ::testing::Test,
                  public TrackScene,
                  public ::testing::WithParamInterface<ShiftCase> {};

// The player touches a gate piece; the body (the player's first child) moves sideways, or not.
TEST_P(SideShift, FollowsTheTableOfTagsAndMarkers) {
    s.StartRun();
    // Without forward speed the player stays inside the gate while the body's x is checked.
    s.movement->MovementSpeed = 0.0f;
    GameObject& gate =
        Piece("Gate", GetParam().tag, s.player->GetTransform().Position() + Vec3(0, 1, 0), {3, 2, 1});
    if (GetParam().right) gate.AddComponent<RightUpgrade>();
    if (GetParam().left) gate.AddComponent<LeftUpgrade>();
    // The markers were added after Piece had already woken the gate, so they need their own
    // wake-up before the contact step.
    W().AwakePending();
    s.Step();
    Transform& body = s.body->GetTransform();
    ASSERT_EQ(s.player->GetTransform().Child(0), &body);
    if (GetParam().target) {
        EXPECT_NE(body.LocalPosition().x, *GetParam().target) << "a tween over 0.1 s, not a jump";
        s.StepSeconds(0.1);
        EXPECT_FLOAT_EQ(body.LocalPosition().x, *GetParam().target);
    } else {
        // Twice the tween's 0.1 s, so a wrongly started shift would have ended and would show.
        s.StepSeconds(0.2);
        EXPECT_FLOAT_EQ(body.LocalPosition().x, 0.0f);
    }
}

// With both markers the right one wins: "Cream" gives 1.48, not -1.4. Tags are case-sensitive, so
// "cream" shifts nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, SideShift,
    ::testing::Values(
        ShiftCase{"Cream", true, false, 1.48f}, ShiftCase{"Cream", true, true, 1.48f},
        ShiftCase{"Cherry", true, false, 1.4f}, ShiftCase{"Cherry", true, true, 1.4f},
        ShiftCase{"Cream2", true, false, 1.4f}, ShiftCase{"Cream2", true, true, 1.4f},
        ShiftCase{"Cream", false, true, -1.4f}, ShiftCase{"Cherry", false, true, -1.4f},
        ShiftCase{"Cream2", false, true, -1.4f}, ShiftCase{"Chocolate", true, false, std::nullopt},
        ShiftCase{"Chocolate", false, true, std::nullopt}, ShiftCase{"Cream", false, false, std::nullopt},
        ShiftCase{"cream", true, false, std::nullopt}, ShiftCase{"Flour", true, true, std::nullopt}),
    [](const auto& info) {
        // The second case becomes "CreamRL_1"; the index also separates "CreamR_0" from
        // "creamR_12" where case is ignored.
        const ShiftCase& c = info.param;
        return std::string(c.tag) + (c.right ? "R" : "") + (c.left ? "L" : "") + "_" +
               std::to_string(info.index);
    });

} // namespace
