#include "TweenFixture.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace platform;
using platform::testing::TweenTest;

namespace {

class LifecycleTest : public TweenTest {
protected:
    Transform& item = Make("item");
    int completed = 0;
    TweenCallback Count() {
        return [this] { ++completed; };
    }
};

TEST_F(LifecycleTest, CompletionCallbackRunsOnceInTheFrameTheTweenEnds) {
    Tween t = tweens.Move(item, {1, 0, 0}, 0.5f).OnComplete(Count());
    Run(0.375f);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(t.IsAlive());
    world.Step(0.125);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsAlive());
    Run(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(LifecycleTest, KillWithoutCompletionLeavesTheTargetWhereItIs) {
    Tween t = tweens.Move(item, {8, 0, 0}, 1).SetEase(Ease::Linear).OnComplete(Count());
    Run(0.25f);
    t.Kill();
    EXPECT_FALSE(t.IsAlive());
    Run(1);
    EXPECT_EQ(item.Position(), Vec3(2, 0, 0));
    EXPECT_EQ(completed, 0);
}

TEST_F(LifecycleTest, KillWithCompletionJumpsToTheEndAndRunsTheCallbackAtOnce) {
    Tween t = tweens.Move(item, {8, 0, 0}, 1).OnComplete(Count());
    Run(0.25f);
    t.Kill(true);
    EXPECT_EQ(item.Position(), Vec3(8, 0, 0));
    EXPECT_EQ(completed, 1);
    Run(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(LifecycleTest, KillingAnEndedOrStaleHandleDoesNothing) {
    Tween ended = tweens.Move(item, {1, 0, 0}, 0.125f).OnComplete(Count());
    Run(0.125f);
    ASSERT_EQ(completed, 1);
    // The pool gives the ended tween's place to the next one; the old handle must not reach it.
    Tween next = tweens.Move(item, {5, 0, 0}, 1).SetEase(Ease::Linear).OnComplete(Count());
    ended.Kill(true);
    ended.Kill(false);
    ended.SetEase(Ease::InBack).OnComplete([] { FAIL() << "a stale handle set a callback"; });
    Tween().Kill(true);
    EXPECT_TRUE(next.IsAlive());
    EXPECT_EQ(completed, 1);
    Run(0.5f);
    EXPECT_EQ(item.Position(), Vec3(3, 0, 0));
}

TEST_F(LifecycleTest, DestroyedTargetEndsTheTweenSilently) {
    Transform& other = Make("other");
    Tween lost = tweens.Move(item, {1, 0, 0}, 1).OnComplete(Count());
    Tween kept = tweens.Move(other, {1, 0, 0}, 1).SetEase(Ease::Linear);
    Run(0.25f);
    world.Destroy(&item.GetGameObject());
    Run(0.25f);
    EXPECT_FALSE(lost.IsAlive());
    EXPECT_TRUE(kept.IsAlive());
    lost.Kill(true);
    Run(1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(other.Position(), Vec3(1, 0, 0));
}

TEST_F(LifecycleTest, StartValuesAreTakenWhenTheTweenIsMade) {
    item.SetPosition({4, 0, 0});
    tweens.Move(item, {8, 0, 0}, 1).SetEase(Ease::Linear);
    item.SetPosition({100, 0, 0}); // later in the same frame, before the tweens step
    Run(0.5f);
    EXPECT_EQ(item.Position(), Vec3(6, 0, 0));
}

TEST_F(LifecycleTest, ATweenMadeByACallbackFirstAdvancesInTheNextFrame) {
    Tween second;
    Tween setter;
    tweens.Float(0, 1, 0.125f).OnComplete([&] { second = tweens.Float(0, 1, 1).SetEase(Ease::Linear); });
    world.Step(0.125);
    ASSERT_TRUE(second.IsAlive());
    EXPECT_EQ(second.CurrentValue(), 0.0f);
    world.Step(0.25);
    EXPECT_EQ(second.CurrentValue(), 0.25f);

    // Also an instant one, started by a setter while its lane waits for the end of the step.
    setter = tweens.Float(0, 1, 1).OnUpdate([&](float) {
        tweens.MoveX(item, 5, 0);
        setter.Kill();
    });
    tweens.MoveY(Make("other"), 1, 0.125f); // ends in the same step, so that lane is compacted then
    world.Step(0.125);
    EXPECT_EQ(item.Position().x, 0.0f);
    world.Step(0.125);
    EXPECT_EQ(item.Position().x, 5.0f);
}

TEST_F(LifecycleTest, CallbacksOfTweensEndingTogetherRunInCreationOrder) {
    std::vector<std::string> order;
    tweens.Rotate(item, {0, 90, 0}, 0.25f).OnComplete([&] { order.push_back("rotate"); });
    tweens.Float(0, 1, 0.25f).OnComplete([&] { order.push_back("float"); });
    tweens.Scale(item, Vec3(2), 0.25f).OnComplete([&] { order.push_back("scale"); });
    tweens.Move(item, Vec3(2), 0.125f).OnComplete([&] { order.push_back("move"); });
    Run(0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"move", "rotate", "float", "scale"}));
}

TEST_F(LifecycleTest, TweensAdvanceByTheScaledCappedFrameTime) {
    Tween t = tweens.Float(0, 10, 10).SetEase(Ease::Linear);
    world.GetTime().timeScale = 0.5f;
    world.Step(0.25);
    EXPECT_FLOAT_EQ(t.CurrentValue(), 0.125f);
    world.Step(5.0); // a long frame counts as 1/3 s
    EXPECT_FLOAT_EQ(t.CurrentValue(), 0.125f + 0.5f / 3.0f);
    world.GetTime().timeScale = 0.0f;
    world.Step(0.25);
    EXPECT_FLOAT_EQ(t.CurrentValue(), 0.125f + 0.5f / 3.0f);
}

TEST_F(LifecycleTest, DurationsThatAreNotPositiveEndAtTheFirstStep) {
    const float durations[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float d : durations) {
        SCOPED_TRACE(d);
        completed = 0;
        Tween t = tweens.Float(3, 7, d).OnComplete(Count());
        EXPECT_EQ(t.Duration(), 0.0f);
        world.GetTime().timeScale = 0.0f; // even in a paused frame
        world.Step(0.1);
        world.GetTime().timeScale = 1.0f;
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(t.IsAlive());
    }
}

TEST_F(LifecycleTest, ValueTweensReportEveryStepAndEndOnTheirEndValue) {
    std::vector<float> seen;
    Tween t = tweens.Float(10, 20, 0.5f).SetEase(Ease::InQuad).OnUpdate([&](float v) { seen.push_back(v); });
    Run(0.25f);
    EXPECT_EQ(t.CurrentValue(), 12.5f);
    Run(0.25f);
    EXPECT_EQ(seen, (std::vector<float>{10.0f + 10.0f / 16, 12.5f, 10.0f + 90.0f / 16, 20.0f}));
}

TEST_F(LifecycleTest, KillAllEndsEverythingThatExists) {
    for (int i = 0; i < 5; ++i)
        tweens.Move(item, Vec3(float(i)), 1).OnComplete(Count());
    tweens.CreateSequence().Append(tweens.Scale(item, Vec3(2), 1)).OnComplete(Count());
    tweens.KillAll(true);
    EXPECT_EQ(completed, 6);
    EXPECT_EQ(item.LocalScale(), Vec3(2));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Many tweens in several lanes, with kills and completions in between: the lanes compact while the
// handles of the survivors keep pointing at the right entries.
TEST_F(LifecycleTest, SurvivorsKeepTheirPlacesWhenOthersEnd) {
    std::vector<Transform*> items;
    std::vector<Tween> moves;
    for (int i = 0; i < 600; ++i) {
        items.push_back(&Make("i" + std::to_string(i)));
        moves.push_back(tweens.MoveX(*items.back(), 100, (i % 3 == 0) ? 0.25f : 1.0f).SetEase(Ease::Linear));
    }
    for (int i = 0; i < 600; i += 5)
        moves[static_cast<size_t>(i)].Kill();
    Run(0.5f);
    for (int i = 1; i < 600; i += 7)
        moves[static_cast<size_t>(i)].SetEase(Ease::InQuad);
    Run(0.25f);
    for (int i = 0; i < 600; ++i) {
        SCOPED_TRACE(i);
        const float x = items[static_cast<size_t>(i)]->Position().x;
        if (i % 5 == 0) {
            EXPECT_LT(x, 100.0f);
            EXPECT_FALSE(moves[static_cast<size_t>(i)].IsAlive());
        } else if (i % 3 == 0) {
            EXPECT_EQ(x, 100.0f);
        } else if (i % 7 == 1) {
            EXPECT_FLOAT_EQ(x, 100.0f * 0.75f * 0.75f);
        } else {
            EXPECT_FLOAT_EQ(x, 75.0f);
        }
    }
}

// A lane is compacted from its lowest entry that ended since the last step: an ending far down the
// lane, after one near its end, must still be found, be it a finish, a kill, a lost target or a
// sequence's part taking its turn within a frame.
TEST_F(LifecycleTest, EndingsBelowAnEarlierOneAreStillFound) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    Transform& gone = Make("gone");
    Tween longFirst = tweens.MoveX(a, 4, 1).SetEase(Ease::Linear).OnComplete(Count());
    Tween lost = tweens.MoveX(gone, 4, 1).OnComplete(Count());
    tweens.CreateSequence()
        .Append(tweens.MoveY(b, 1, 0.375f).SetEase(Ease::Linear))
        .Append(tweens.MoveY(b, 2, 0.0625f).SetEase(Ease::Linear))
        .Append(tweens.MoveY(b, 3, 1).SetEase(Ease::Linear))
        .OnComplete(Count());
    Tween shortLast = tweens.MoveX(b, 4, 0.125f).OnComplete(Count());

    world.Step(0.125); // the last entry ends first
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(shortLast.IsAlive());
    world.Destroy(&gone.GetGameObject());
    world.Step(0.125);
    world.Step(0.0625);
    EXPECT_FALSE(lost.IsAlive()) << "the second entry lost its target";
    EXPECT_EQ(tweens.ActiveCount(), 5u); // the first entry, the sequence and its three parts
    longFirst.Kill();                    // the first entry is killed between steps
    // The sequence's first part ends; the second starts with the time left over, ends in the same
    // frame, and the third takes over from its start.
    world.Step(0.125);
    EXPECT_EQ(b.Position().y, 2.0f);
    EXPECT_EQ(a.Position().x, 1.25f);
    EXPECT_EQ(tweens.ActiveCount(), 2u); // the sequence and its third part
    Run(1, 0.0625f);
    EXPECT_EQ(b.Position().y, 3.0f);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

} // namespace
