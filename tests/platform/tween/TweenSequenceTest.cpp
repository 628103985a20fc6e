/*
 * Checks how a tween sequence hands time from part to part and how it ends: by finishing, by a
 * kill or by losing a target. The tests advance the world with Run or a single Step, then compare
 * the transform and a shared log of callback names, so values and callback order are both pinned.
 * Durations and steps are binary fractions such as 0.375, so elapsed time adds up without rounding
 * and ends can be compared exactly.
 */
#include "TweenFixture.h"

#include <string>
#include <vector>

using namespace platform;
using platform::testing::TweenTest;

namespace {

class SequenceTest : public TweenTest {
protected:
    Transform& label = Make("label");
    std::vector<std::string> log;
    // Holds only the pointer until the callback runs, so the text passed in must outlive the
    // tween; string literals do.
    TweenCallback Note(const char* what) {
        return [this, what] { log.push_back(what); };
    }
};

TEST_F(SequenceTest, PartsPlayInOrderEachFromWhereThePreviousEnded) {
    TweenSequence s =
        tweens.CreateSequence()
            .Append(tweens.Scale(label, Vec3(1.2f), 0.25f).SetEase(Ease::Linear).OnComplete(Note("up")))
            .AppendInterval(0.25f)
            .Append(tweens.Scale(label, Vec3(1), 0.5f).SetEase(Ease::Linear).OnComplete(Note("down")))
            .OnComplete(Note("all"));
    // The pause counts as well: 0.25 + 0.25 + 0.5.
    EXPECT_EQ(s.Duration(), 1.0f);
    Run(0.125f);
    EXPECT_TRUE(math::ApproxEqual(label.LocalScale(), Vec3(1.1f)));
    Run(0.375f);
    EXPECT_EQ(label.LocalScale(), Vec3(1.2f)) << "held during the pause";
    Run(0.25f);
    // At 0.75 s the second part is half done: 1.2 towards 1 gives 1.1. Had it kept the scale from
    // when it was made, 1, it would show 1 here.
    EXPECT_TRUE(math::ApproxEqual(label.LocalScale(), Vec3(1.1f))) << "the second part started from 1.2";
    EXPECT_EQ(log, (std::vector<std::string>{"up"}));
    Run(0.125f);
    EXPECT_TRUE(s.IsAlive());
    Run(0.125f);
    EXPECT_EQ(label.LocalScale(), Vec3(1));
    EXPECT_EQ(log, (std::vector<std::string>{"up", "down", "all"}));
    EXPECT_FALSE(s.IsAlive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, TimeLeftOverInAFrameGoesToTheNextPart) {
    tweens.CreateSequence()
        .Append(tweens.MoveX(label, 3, 0.375f).SetEase(Ease::Linear))
        .Append(tweens.MoveX(label, 0, 0.375f).SetEase(Ease::Linear))
        .Append(tweens.MoveX(label, 1, 0.0f))
        .OnComplete(Note("all"));
    world.Step(0.25);
    world.Step(0.25); // 0.125 into the second part
    // The first part used 0.125 s of this frame, leaving 0.125 of 0.375 s for the second: 3 - 3 *
    // 1/3 = 2.
    EXPECT_FLOAT_EQ(label.Position().x, 2.0f);
    world.Step(0.25); // the second part and the instant one end; the whole lasted 0.75 s
    EXPECT_EQ(label.Position().x, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"all"}));
}

TEST_F(SequenceTest, KillWithCompletionFinishesEveryPartInOrder) {
    TweenSequence s = tweens.CreateSequence()
                          .Append(tweens.LocalMove(label, {1, 0, 0}, 1).OnComplete(Note("a")))
                          .Append(tweens.LocalMoveY(label, 5, 1).OnComplete(Note("b")))
                          .OnComplete(Note("all"));
    Run(0.25f);
    s.Kill(true);
    // The second part moves only y, so the x of 1 set by finishing the first part survives.
    EXPECT_EQ(label.LocalPosition(), Vec3(1, 5, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "all"}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, KillingAPartKillsItsSequence) {
    Tween part = tweens.LocalMove(label, {4, 0, 0}, 1).SetEase(Ease::Linear).OnComplete(Note("a"));
    TweenSequence s =
        tweens.CreateSequence().Append(part).Append(tweens.Scale(label, Vec3(3), 1)).OnComplete(Note("all"));
    Run(0.25f);
    part.Kill();
    EXPECT_FALSE(s.IsAlive());
    Run(2);
    // Linear, a quarter of the way to 4: the killed part stays at 1, and the scale part never had
    // its turn.
    EXPECT_EQ(label.LocalPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(label.LocalScale(), Vec3(1));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, ADestroyedTargetEndsTheSequenceSilently) {
    Transform& other = Make("other");
    TweenSequence s = tweens.CreateSequence()
                          .Append(tweens.Scale(label, Vec3(2), 0.25f).OnComplete(Note("a")))
                          .Append(tweens.Scale(other, Vec3(2), 0.25f).OnComplete(Note("b")))
                          .OnComplete(Note("all"));
    world.Destroy(&other.GetGameObject()); // gone before the second part's turn
    Run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(s.IsAlive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, AnEmptySequenceCompletesAtTheNextStep) {
    TweenSequence s = tweens.CreateSequence().OnComplete(Note("all"));
    EXPECT_TRUE(s.IsAlive());
    // A step of no length is enough, since there is no part to wait for.
    world.Step(0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"all"}));
}

TEST_F(SequenceTest, ATweenJoinsOneSequenceOnly) {
    Tween part = tweens.MoveX(label, 1, 0.25f);
    TweenSequence first = tweens.CreateSequence().Append(part).OnComplete(Note("first"));
    // The part already belongs to the first sequence, so this one stays empty, with duration 0. It
    // therefore completes at the first step, ahead of the first sequence, which needs the full
    // 0.25 s.
    TweenSequence second = tweens.CreateSequence().Append(part).OnComplete(Note("second"));
    EXPECT_EQ(first.Duration(), 0.25f);
    EXPECT_EQ(second.Duration(), 0.0f);
    Run(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
}

} // namespace
