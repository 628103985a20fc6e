/*
 * Plays move, scale, jump, punch and rotation tweens through whole world steps and compares the
 * transforms with values worked out by hand. Each fixture makes fresh objects in the quiet world;
 * a test starts a tween, sets its easing before the first step, advances time and reads the
 * transform back. Linear easing keeps the midpoints easy to derive, and step lengths such as 0.125
 * add up without rounding, so a tween lands in the expected frame. Landings are mostly compared
 * exactly, values on the way with a tolerance.
 */
#include "TweenFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace platform;
using platform::testing::TweenTest;

namespace {

// A child under a shifted parent, so that world and local tweens land in different places.
class KindsTest : public TweenTest {
protected:
    Transform& parent = Make("parent", {10, 0, 0});
    // Must stay declared after parent: members are initialised in order, and this one hands
    // parent's address to Make.
    Transform& child = Make("child", {1, 2, 3}, &parent);
};

struct KindCase {
    const char* name;
    std::function<Tween(TweenManager&, Transform&)> start;
    // Chooses the space the case is judged in; the test also compares this pointer with ReadWorld
    // to decide how strict the end check is.
    Vec3 (*read)(const Transform&);
    Vec3 middle; // after half the time, with linear easing
    Vec3 end;
};

Vec3 ReadWorld(const Transform& t) {
    return t.Position();
}
Vec3 ReadLocal(const Transform& t) {
    return t.LocalPosition();
}
Vec3 ReadScale(const Transform& t) {
    return t.LocalScale();
}

// One child serves all the cases, so each must begin from the same state. Middles are the mean of
// start and end: Move goes from world (11, 2, 3) to (5, 6, 7) and passes (8, 4, 5), while
// LocalMove starts from (1, 2, 3) and passes (3, 4, 5).
TEST_F(KindsTest, EachKindPassesItsMidpointAndEndsOnItsEndValue) {
    // The child starts at local (1, 2, 3), world (11, 2, 3), scale 1.
    const std::vector<KindCase> cases = {
        {"Move",
         [](TweenManager& m, Transform& t) {
             return m.Move(t, {5, 6, 7}, 1);
         },
         ReadWorld,
         {8, 4, 5},
         {5, 6, 7}},
        {"LocalMove",
         [](TweenManager& m, Transform& t) {
             return m.LocalMove(t, {5, 6, 7}, 1);
         },
         ReadLocal,
         {3, 4, 5},
         {5, 6, 7}},
        {"MoveX",
         [](TweenManager& m, Transform& t) { return m.MoveX(t, 21, 1); },
         ReadWorld,
         {16, 2, 3},
         {21, 2, 3}},
        {"MoveY",
         [](TweenManager& m, Transform& t) { return m.MoveY(t, -2, 1); },
         ReadWorld,
         {11, 0, 3},
         {11, -2, 3}},
        {"MoveZ",
         [](TweenManager& m, Transform& t) { return m.MoveZ(t, 7, 1); },
         ReadWorld,
         {11, 2, 5},
         {11, 2, 7}},
        {"LocalMoveX",
         [](TweenManager& m, Transform& t) { return m.LocalMoveX(t, 5, 1); },
         ReadLocal,
         {3, 2, 3},
         {5, 2, 3}},
        {"LocalMoveY",
         [](TweenManager& m, Transform& t) { return m.LocalMoveY(t, -0.12f, 1); },
         ReadLocal,
         {1, 0.94f, 3},
         {1, -0.12f, 3}},
        {"LocalMoveZ",
         [](TweenManager& m, Transform& t) { return m.LocalMoveZ(t, 0.00077f, 1); },
         ReadLocal,
         {1, 2, 1.500385f},
         {1, 2, 0.00077f}},
        {"Scale",
         [](TweenManager& m, Transform& t) {
             return m.Scale(t, {0.6749892f, 3, 0}, 1);
         },
         ReadScale,
         {0.8374946f, 2, 0.5f},
         {0.6749892f, 3, 0}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        child.SetLocalPosition({1, 2, 3});
        child.SetLocalScale(Vec3(1));
        c.start(tweens, child).SetEase(Ease::Linear);
        Run(0.5f);
        EXPECT_TRUE(math::ApproxEqual(c.read(child), c.middle, 1e-5f));
        Run(0.5f);
        const Vec3 end = c.read(child);
        const bool worldSpace = c.read == ReadWorld;
        if (worldSpace) {
            EXPECT_TRUE(math::ApproxEqual(end, c.end, 1e-5f)); // through the parent's matrix
        } else {
            // Local values are written without passing through a matrix, so even ends like 0.00077
            // must arrive unrounded.
            EXPECT_EQ(end, c.end);
        }
        // A finished tween must be gone in the frame it lands; one left running would write to the
        // child during the next case.
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(KindsTest, OneAxisMovesLeaveTheOtherAxesToWhateverElseMovesThem) {
    // Three local-axis tweens together reach the full target, as a pit takes an item.
    tweens.LocalMoveZ(child, 0.00077f, 1);
    // Each tween may write its own axis only. If one wrote the whole position, it would overwrite
    // the progress of the other two and the target would be missed.
    tweens.LocalMoveY(child, -0.12f, 1);
    tweens.LocalMoveX(child, 0.005f, 1);
    Run(1);
    EXPECT_EQ(child.LocalPosition(), Vec3(0.005f, -0.12f, 0.00077f));
}

TEST_F(KindsTest, TheNewerOfTwoTweensOnOnePropertyWins) {
    // The camera case: a long move, and a newer height tween over its last part.
    Transform& camera = Make("camera", {0, 10, 0});
    tweens.Move(camera, {4, 4, 4}, 2).SetEase(Ease::Linear);
    Run(1);
    // The long move has reached (2, 7, 2) here. Half a second later it would put the camera at (3,
    // 5.5, 3), but the height tween, started later, has y at 20 while x and z still come from the
    // move.
    tweens.MoveY(camera, 20, 0.5f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_TRUE(math::ApproxEqual(camera.Position(), Vec3(3, 20, 3)));
    Run(0.5f);
    // The older move ends on its own end value in a frame where the height tween is gone.
    EXPECT_EQ(camera.Position(), Vec3(4, 4, 4));

    // The other way round, the whole move overrides the height.
    camera.SetPosition({0, 0, 0});
    tweens.MoveY(camera, 20, 1).SetEase(Ease::Linear);
    tweens.Move(camera, {4, 4, 4}, 1).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_TRUE(math::ApproxEqual(camera.Position(), Vec3(2, 2, 2)));
}

// ---------------------------------------------------------------- jumps

class JumpTest : public TweenTest {
protected:
    Transform& item = Make("item");
};

TEST_F(JumpTest, OneHopPeaksAtThePowerAboveTheStraightPathAndLandsExactly) {
    item.SetPosition({0, 1, 0});
    // After the target come the hop's power, the number of hops and the seconds.
    tweens.Jump(item, {10, 5, 4}, 2, 1, 1).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_TRUE(math::ApproxEqual(item.Position(), Vec3(2.5f, 2 + 0.75f * 2, 1))); // hop 4 u (1 - u) = 0.75
    Run(0.25f);
    EXPECT_TRUE(math::ApproxEqual(item.Position(), Vec3(5, 3 + 2, 2)));
    Run(0.5f);
    EXPECT_EQ(item.Position(), Vec3(10, 5, 4));
}

TEST_F(JumpTest, ThePathFollowsTheEasingWhileTheHopKeepsToLinearTime) {
    tweens.Jump(item, {10, 0, 0}, 1, 1, 0.5f); // default OutQuad, as a dropped item
    Run(0.25f);
    // Half the time eased by OutQuad is 1 - 0.5 * 0.5 = 0.75 of the way, hence x = 7.5. The hop is
    // at its top of 1 because it uses the plain 0.5; with the eased 0.75 it would be 4 * 0.75 *
    // 0.25 = 0.75.
    EXPECT_TRUE(math::ApproxEqual(item.Position(), Vec3(7.5f, 1, 0)));
}

TEST_F(JumpTest, SeveralJumpsTouchThePathBetweenHops) {
    tweens.Jump(item, {8, 0, 0}, 3, 2, 1).SetEase(Ease::Linear);
    float highest = 0;
    // Sixteen frames of 1/16 s make two hops of eight frames each: tops at frames 4 and 12, and a
    // touch of the path at 8. The running maximum shows that no frame rises above the power.
    for (int frame = 1; frame <= 16; ++frame) {
        world.Step(1.0 / 16);
        highest = std::max(highest, item.Position().y);
        if (frame == 4 || frame == 12) {
            EXPECT_NEAR(item.Position().y, 3, 1e-5f) << "top of hop at frame " << frame;
        }
        if (frame == 8) {
            EXPECT_NEAR(item.Position().y, 0, 1e-5f) << "between the hops";
        }
    }
    EXPECT_NEAR(highest, 3, 1e-5f);
    EXPECT_EQ(item.Position(), Vec3(8, 0, 0));
}

TEST_F(JumpTest, LocalJumpWorksInTheParentsSpace) {
    Transform& gate = Make("gate", {0, 0, 100});
    // With the parent turned and shifted, a path worked out in world space would not give these
    // local values. Halfway from the local origin the path is at (-7.5, 0.35, 12.5), and the hop
    // adds its full 7.
    gate.SetLocalEulerAngles({0, 90, 0});
    item.SetParent(&gate, false);
    tweens.LocalJump(item, {-15, 0.7f, 25}, 7, 1, 2).SetEase(Ease::Linear);
    Run(1);
    EXPECT_TRUE(math::ApproxEqual(item.LocalPosition(), Vec3(-7.5f, 0.35f + 7, 12.5f)));
    Run(1);
    EXPECT_EQ(item.LocalPosition(), Vec3(-15, 0.7f, 25));
}

TEST_F(JumpTest, SnappingRoundsTheWayButNotTheLanding) {
    tweens.Jump(item, {3.3f, 0, 0.6f}, 1.2f, 1, 1, true).SetEase(Ease::Linear);
    // A quarter of the way the unsnapped x would be 0.825, so whole numbers here can only come
    // from rounding.
    Run(0.25f);
    const Vec3 p = item.Position();
    EXPECT_EQ(p, glm::round(p));
    Run(0.75f);
    EXPECT_EQ(item.Position(), Vec3(3.3f, 0, 0.6f));
}

// ---------------------------------------------------------------- punch

class PunchTest : public TweenTest {
protected:
    Transform& item = Make("item");
};

TEST_F(PunchTest, SwingsAboutTheStartReachingTheAmplitudeAndEndsExactlyOnTheStart) {
    const Vec3 start(0.9f, 1.1f, 1.0f);
    item.SetLocalScale(start);
    tweens.PunchScale(item, Vec3(0.2f), 0.5f, 2, 1).SetEase(Ease::Linear);
    // Vibrato 2: four half swings; the first peaks an eighth of the way in.
    world.Step(0.0625);
    EXPECT_TRUE(math::ApproxEqual(item.LocalScale(), start + Vec3(0.2f), 1e-6f));
    float lowest = 1.0f;
    // Seven more steps complete the 0.5 s. The watched axis is z because it starts at 1, so the
    // bounds are simply 1 plus or minus the amplitude of 0.2.
    for (int i = 0; i < 7; ++i) {
        world.Step(0.0625);
        lowest = std::min(lowest, item.LocalScale().z);
        EXPECT_LE(std::abs(item.LocalScale().z - 1.0f), 0.2f + 1e-6f);
    }
    EXPECT_LT(lowest, 1.0f) << "elasticity 1 swings below the start";
    EXPECT_EQ(item.LocalScale(), start);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(PunchTest, WithoutElasticityItNeverDipsBelowTheStart) {
    tweens.PunchScale(item, Vec3(0.3f), 0.5f, 2, 0).SetEase(Ease::Linear);
    for (int i = 0; i < 40; ++i) {
        world.Step(0.5 / 40);
        EXPECT_GE(item.LocalScale().x, 1.0f);
    }
    EXPECT_EQ(item.LocalScale(), Vec3(1));
}

TEST_F(PunchTest, RestartingWithKillAndCompleteNeverGrowsTheTarget) {
    // Every stack event restarts an item's punch after completing the running one.
    item.SetLocalScale(Vec3(0.7f));
    Tween punch;
    for (int i = 0; i < 60; ++i) {
        // In the first round the handle is still empty and the kill must leave the scale alone.
        // Later rounds catch the punch mid-swing, after at most 7 * 0.031 = 0.217 s of its 0.5 s.
        // Completing it puts back 0.7 before the next punch takes its start; otherwise the
        // leftovers would add up over the restarts.
        punch.Kill(true);
        EXPECT_EQ(item.LocalScale(), Vec3(0.7f)) << "restart " << i;
        punch = tweens.PunchScale(item, Vec3(0.2f), 0.5f, 2, 1);
        for (int frame = 0; frame < 1 + i % 7; ++frame)
            world.Step(0.031);
    }
    Run(0.5f);
    EXPECT_EQ(item.LocalScale(), Vec3(0.7f));
}

// ---------------------------------------------------------------- rotation

class RotateTest : public TweenTest {
protected:
    Transform& camera = Make("camera");

    // Angle in degrees between two rotations.
    static float Between(const Quat& a, const Quat& b) {
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped and the result lies between 0 and 180. The cap at 1 keeps a rounding excess from
        // turning acos into NaN.
        return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))) * math::RAD2DEG;
    }
};

TEST_F(RotateTest, TakesTheShortWayAndNeverTurnsMoreThan180Degrees) {
    struct Case {
        Vec3 from, to;
        float way; // the angle actually turned
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 270, 0}, 90},
        {{0, 170, 0}, {0, -170, 0}, 20},
        {{0, 0, 0}, {-121, -160, 203}, Between(math::Identity(), math::FromEuler({-121, -160, 203}))},
        {{56.352f, 0, 0}, {30, 0, 0}, 26.352f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "to " << c.to.x << "," << c.to.y << "," << c.to.z);
        camera.SetEulerAngles(c.from);
        const Quat start = camera.Rotation();
        ASSERT_LE(c.way, 180.0f);
        tweens.Rotate(camera, c.to, 1).SetEase(Ease::Linear);
        for (int i = 0; i < 8; ++i) {
            world.Step(0.125);
            // The turn must also run at an even rate: for the 90 degree case each step adds 11.25
            // degrees.
            EXPECT_NEAR(Between(start, camera.Rotation()), c.way * (i + 1) / 8.0f, 0.01f);
        }
        EXPECT_TRUE(math::ApproxEqual(camera.Rotation(), math::FromEuler(c.to), 1e-6f));
    }
}

TEST_F(RotateTest, EveryStepIsTheSphericalBlendOfItsEndsToTheLastBit) {
    // The blend's fixed terms are taken once at the start; every step must still be exactly the
    // full interpolation. Ends nearly alike take the plain blend, ends apart by more than 180° the
    // other sign, and angles repeat so that rotations made again from the same angles are met.
    struct Case {
        Vec3 from, to;
    };
    const Case cases[] = {
        {{0, 0, 0}, {-121, -160, 203}}, {{0, 0, 0}, {0, 0.01f, 0}},     {{0, 170, 0}, {0, -170, 0}},
        {{10, 20, 30}, {0, 0, 0}},      {{0, 0, 0}, {-121, -160, 203}}, {{33, -7, 90}, {0, 270, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "to " << c.to.x << "," << c.to.y << "," << c.to.z);
        camera.SetLocalEulerAngles(c.from);
        const Quat to = math::FromEuler(c.to);
        Quat from = camera.LocalRotation();
        // The start is negated rather than the end, so the blend finishes on the end's own sign.
        // That matters because the comparisons below are exact and would tell a quaternion from
        // its negative.
        if (glm::dot(from, to) < 0.0f) from = -from;
        tweens.LocalRotate(camera, c.to, 1).SetEase(Ease::Linear);
        for (int i = 1; i < 8; ++i) {
            world.Step(0.125);
            EXPECT_EQ(camera.LocalRotation(), glm::normalize(glm::slerp(from, to, 0.125f * float(i)))) << i;
        }
        // The landing is checked apart from the blend, since it must be the normalised end value
        // itself.
        world.Step(0.125);
        EXPECT_EQ(camera.LocalRotation(), glm::normalize(to));
    }
}

TEST_F(RotateTest, LocalRotateEndsOnTheLocalAnglesUnderARotatedParent) {
    Transform& hand = Make("hand", {0, 1, 0}, &camera);
    camera.SetEulerAngles({0, 45, 0});
    tweens.LocalRotate(hand, {-3.136f, -101.634f, 5.64f}, 0.5f);
    Run(0.5f);
    EXPECT_TRUE(math::ApproxEqual(hand.LocalRotation(), math::FromEuler({-3.136f, -101.634f, 5.64f}), 1e-6f));

    // Now the target is in world space, so the parent's 45 degrees have to be undone in the local
    // rotation; the check allows a little more rounding for that.
    tweens.Rotate(hand, {20, 0, 0}, 0.5f);
    Run(0.5f);
    EXPECT_TRUE(math::ApproxEqual(hand.Rotation(), math::FromEuler({20, 0, 0}), 1e-5f));
}

} // namespace
