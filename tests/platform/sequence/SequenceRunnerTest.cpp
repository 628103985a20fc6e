/*
 * Pins down how long a sequence lives and what it may do to the world while it runs. A shared_ptr
 * token passed into a body is copied into its coroutine frame, so a use count of 2 means that
 * frame is alive and 1 means it has been freed. Probes record notes and frame numbers, which are
 * compared with exact values after the world is stepped by hand. Sequences are ended from outside
 * by handle, owner or world, and from within by a body that destroys, deactivates or throws. The
 * last test checks parameter types at compile time.
 */
#include "platform/sequence/SequenceRunner.h"

#include "tests/platform/sequence/SequenceTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace platform;
using sequencetest::AddProbe;
using sequencetest::NoteAfter;
using sequencetest::NoteEachFrame;
using sequencetest::Probe;
using sequencetest::StepFrames;
using Frames = std::vector<uint64_t>;
using Notes = std::vector<std::string>;

namespace {

constexpr double FRAME_60 = 1.0 / 60.0;

// Ends without a single wait, so its whole body runs inside StartSequence. The co_return is what
// makes it a coroutine, and the unused token is there only to be counted.
TimedSequence NoteNow(Ref<Probe> probe, [[maybe_unused]] std::shared_ptr<int> token) {
    probe->Note("ran");
    co_return;
}

TEST(SequenceLifetime, CreatingRunsNothingAndDroppingAnUnstartedSequenceFreesIt) {
    World world(WorldServices::Quiet());
    Probe& probe = AddProbe(world, "probe");
    auto token = std::make_shared<int>(0);
    {
        TimedSequence created = NoteNow(probe, token);
        // Two steps give a body that should not run the chance to do so, and leave the frame count
        // at 2, the number in "ran@2" below.
        StepFrames(world, 2, FRAME_60);
        EXPECT_TRUE(probe.notes.empty());
        // One count is the test's own token and one is the parameter copy in the frame that has
        // not started.
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1);

    TimedSequence first = NoteNow(probe, token);
    TimedSequence second = std::move(first);
    EXPECT_FALSE(first.IsSet());
    second = NoteNow(probe, token); // the one it held is freed
    // The token and the new frame make 2; a frame leaked by the assignment would make it 3.
    EXPECT_EQ(token.use_count(), 2);
    StartSequence(probe, std::move(second));
    EXPECT_EQ(probe.notes, Notes{"ran@2"}); // runs at once when started
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(probe.sequenceCount, 0);
}

// Takes only an int, so no parameter can lead the frame's allocation to a world. A count of 0 or
// less ends without waiting.
TimedSequence CountDown(int count) {
    while (count-- > 0)
        co_await Wait(0);
}

TEST(SequenceLifetime, AFrameLivesInTheMemoryOfTheWorldItsParametersReferTo) {
    World world(WorldServices::Quiet());
    Probe& probe = AddProbe(world, "probe");
    const uint64_t inUse = world.Memory().BlocksInUse();
    {
        TimedSequence held = NoteNow(probe, nullptr);
        EXPECT_EQ(world.Memory().BlocksInUse(), inUse + 1);
        TimedSequence plain = CountDown(2); // nothing leads to a world: from the heap
        EXPECT_EQ(world.Memory().BlocksInUse(), inUse + 1);
    }
    EXPECT_EQ(world.Memory().BlocksInUse(), inUse) << "a dropped sequence gives its frame back";

    // Every round has to return to the same baseline; a block lost per sequence would push it up
    // by one each time.
    for (int round = 0; round < 3; ++round) {
        StartSequence(probe, NoteAfter(probe, 0.0));
        EXPECT_EQ(world.Memory().BlocksInUse(), inUse + 1);
        StepFrames(world, 2, FRAME_60);
        EXPECT_EQ(world.Memory().BlocksInUse(), inUse) << "a finished sequence gives its frame back";
    }
    EXPECT_EQ(probe.frames.size(), 3u);
}

TEST(SequenceLifetime, StartingOnAnInactiveObjectOrWithNothingStartsNothing) {
    World world(WorldServices::Quiet());
    Probe& probe = AddProbe(world, "sleeper");
    probe.GetGameObject().SetActive(false);
    auto token = std::make_shared<int>(0);
    const SequenceHandle handle = StartSequence(probe, NoteNow(probe, token));
    EXPECT_FALSE(handle.IsSet());
    EXPECT_TRUE(probe.notes.empty());
    EXPECT_EQ(token.use_count(), 1);
    // Stops the test here if nothing was logged, because the next check takes the last log line
    // and needs one to exist.
    ASSERT_TRUE(world.GetLog().HasWarnings());
    EXPECT_NE(world.GetLog().Lines().back().text.find("sleeper"), std::string::npos);

    probe.GetGameObject().SetActive(true);
    EXPECT_FALSE(StartSequence(probe, TimedSequence()).IsSet());
    EXPECT_EQ(world.Sequences().RunningCount(), 0u);
}

// The owner sits on a child object; a recorder elsewhere notes what the sequence does.
class OwnedSequenceTest : public ::testing::Test {
protected:
    // Leaves the world on frame 2 with the recorder at 0, 1, 2: one note at the start and one for
    // each step. The initialisers depend on the order the members are declared in, since later
    // ones use world and parent.
    OwnedSequenceTest()
        : recorder(AddProbe(world, "recorder")), parent(world.CreateObject("parent")),
          owner(AddProbe(world, "owner", &parent.GetTransform())), token(std::make_shared<int>(0)) {
        handle = StartSequence(owner, NoteEachFrame(recorder, token));
        StepFrames(world, 2, FRAME_60);
    }

    World world{WorldServices::Quiet()};
    Probe& recorder;
    GameObject& parent;
    Probe& owner;
    std::shared_ptr<int> token;
    SequenceHandle handle;
};

// Each case gets its own world, because its action spoils the setup for the next. Two steps record
// 0, 1, 2 before the action. A destroyed object still lets the sequence resume on frame 3, while a
// deactivated one does not.
TEST(SequenceLifetime, StopsWhenItsOwnersObjectIsDestroyedOrDeactivated) {
    struct StopCase {
        const char* label;
        void (*act)(World&, GameObject& parent, GameObject& owner);
        Frames expected; // destruction waits for the end of the frame; deactivation is at once
    };
    const std::vector<StopCase> cases = {
        {"owner destroyed", [](World& w, GameObject&, GameObject& o) { w.Destroy(&o); }, {0, 1, 2, 3}},
        {"parent destroyed", [](World& w, GameObject& p, GameObject&) { w.Destroy(&p); }, {0, 1, 2, 3}},
        {"owner deactivated", [](World&, GameObject&, GameObject& o) { o.SetActive(false); }, {0, 1, 2}},
        {"parent deactivated", [](World&, GameObject& p, GameObject&) { p.SetActive(false); }, {0, 1, 2}},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.label);
        World w(WorldServices::Quiet());
        Probe& rec = AddProbe(w, "recorder");
        GameObject& p = w.CreateObject("parent");
        Probe& o = AddProbe(w, "owner", &p.GetTransform());
        auto t = std::make_shared<int>(0);
        const SequenceHandle h = StartSequence(o, NoteEachFrame(rec, t));
        StepFrames(w, 2, FRAME_60);
        c.act(w, p, o.GetGameObject());
        StepFrames(w, 3, FRAME_60);
        EXPECT_EQ(rec.frames, c.expected);
        EXPECT_FALSE(w.Sequences().IsRunning(h));
        EXPECT_EQ(w.Sequences().RunningCount(), 0u);
        EXPECT_EQ(t.use_count(), 1);
        // After the owner is destroyed, o no longer refers to a live object, so only the
        // deactivated cases may go on to use it.
        if (w.Find("owner") != nullptr) {
            EXPECT_EQ(o.sequenceCount, 0);
            p.SetActive(true);
            o.GetGameObject().SetActive(true);
            StepFrames(w, 2, FRAME_60);
            EXPECT_EQ(rec.frames, c.expected); // coming back does not restart it
        }
    }
}

// Disabling the owning component is not the same as deactivating its object: the sequence goes on
// and records frames 3 and 4 as well.
TEST_F(OwnedSequenceTest, KeepsRunningWhileTheOwnerComponentIsDisabled) {
    owner.SetEnabled(false);
    StepFrames(world, 2, FRAME_60);
    EXPECT_EQ(recorder.frames, (Frames{0, 1, 2, 3, 4}));
    EXPECT_TRUE(world.Sequences().IsRunning(handle));
}

TEST_F(OwnedSequenceTest, StopsByHandleAndIgnoresStaleOrEmptyHandles) {
    Probe& other = AddProbe(world, "other");
    auto otherToken = std::make_shared<int>(0);
    const SequenceHandle kept = StartSequence(owner, NoteEachFrame(other, otherToken));
    const SequenceHandle shortOne = StartSequence(owner, NoteAfter(other, 0.0));
    EXPECT_EQ(owner.sequenceCount, 3);
    world.Step(FRAME_60); // the short one ends; its entry is cleared away at the end of the tick
    EXPECT_FALSE(world.Sequences().IsRunning(shortOne));
    EXPECT_EQ(owner.sequenceCount, 2);

    world.Sequences().Stop(handle);
    EXPECT_FALSE(world.Sequences().IsRunning(handle));
    EXPECT_EQ(token.use_count(), 1);
    // Stopping twice, stopping a finished sequence and stopping an empty handle must all do
    // nothing. The count of 1 shows that none of them hit the remaining sequence.
    world.Sequences().Stop(handle);
    world.Sequences().Stop(shortOne);
    world.Sequences().Stop(SequenceHandle());
    EXPECT_EQ(owner.sequenceCount, 1);
    EXPECT_TRUE(world.Sequences().IsRunning(kept));

    world.Step(FRAME_60);
    EXPECT_EQ(recorder.frames, (Frames{0, 1, 2, 3}));
    world.Sequences().Stop(kept); // still found after the entries before it were removed
    world.Step(FRAME_60);
    // It notes 2 as it starts. The two 3s come from one step: first the endless sequence, then the
    // short one started after it.
    EXPECT_EQ(other.frames, (Frames{2, 3, 3, 4}));
    EXPECT_EQ(otherToken.use_count(), 1);
    EXPECT_EQ(owner.sequenceCount, 0);
    EXPECT_EQ(world.Sequences().RunningCount(), 0u);
}

TEST(SequenceLifetime, DestroyingTheWorldFreesEverySequence) {
    auto other = std::make_shared<int>(0);
    {
        World doomed(WorldServices::Quiet());
        Probe& probe = AddProbe(doomed, "probe");
        StartSequence(probe, NoteEachFrame(probe, other));
        StartSequence(probe, NoteNow(probe, other));
        doomed.Step(FRAME_60);
        EXPECT_EQ(other.use_count(), 2);
    }
    EXPECT_EQ(other.use_count(), 1);
}

// ---------------------------------------------------------------- sequences acting on the world

TimedSequence ChildSequence(Ref<Probe> recorder) {
    recorder->Note("child start");
    co_await Wait(0);
    recorder->Note("child next");
}

TimedSequence ParentSequence(Ref<Probe> recorder, Ref<Probe> childOwner) {
    co_await Wait(0.05);
    recorder->Note("parent");
    // The child runs up to its first wait before this call returns, which puts "child start"
    // between the parent's two notes. The runner is in the middle of resuming the parent when the
    // new sequence is added.
    StartSequence(*childOwner, ChildSequence(recorder));
    recorder->Note("parent after start");
    co_await Wait(0);
    recorder->Note("parent end");
}

TEST(SequenceActions, ASequenceStartsAnotherThatRunsAtOnceAndWaitsForTheNextFrame) {
    World world(WorldServices::Quiet());
    Probe& recorder = AddProbe(world, "recorder");
    Probe& childOwner = AddProbe(world, "child owner");
    StartSequence(recorder, ParentSequence(recorder, childOwner));
    StepFrames(world, 6, FRAME_60);
    // On frame 4 both zero waits are due, and the parent resumes first because it was started
    // first.
    EXPECT_EQ(recorder.notes,
              (Notes{"parent@3", "child start@3", "parent after start@3", "parent end@4", "child next@4"}));
    EXPECT_EQ(world.Sequences().RunningCount(), 0u);
    EXPECT_EQ(childOwner.sequenceCount, 0);
}

// The destruction waits for the end of the frame, so the body can go on to its next wait. The last
// note would appear if it were resumed once more.
TimedSequence DestroyOwnObject(Ref<Probe> owner, Ref<Probe> recorder) {
    co_await Wait(0);
    owner->GetWorld().Destroy(&owner->GetGameObject());
    recorder->Note("destroy asked");
    co_await Wait(0);
    recorder->Note("never");
}

// Deactivation takes effect while the body is still running, so its frame has to stay alive until
// the step returns at the next wait.
TimedSequence DeactivateOwnObject(Ref<Probe> owner, Ref<Probe> recorder,
                                  [[maybe_unused]] std::shared_ptr<int> token) {
    co_await Wait(0);
    owner->GetGameObject().SetActive(false);
    recorder->Note("rest of the step");
    co_await Wait(0);
    recorder->Note("never");
}

TEST(SequenceActions, ASequenceThatDestroysOrDeactivatesItsOwnerEndsAtItsNextWait) {
    World world(WorldServices::Quiet());
    Probe& recorder = AddProbe(world, "recorder");
    Probe& doomed = AddProbe(world, "doomed");
    StartSequence(doomed, DestroyOwnObject(doomed, recorder));
    StepFrames(world, 3, FRAME_60);
    EXPECT_EQ(recorder.notes, Notes{"destroy asked@1"});
    EXPECT_EQ(world.Find("doomed"), nullptr);
    EXPECT_EQ(world.Sequences().RunningCount(), 0u);

    recorder.notes.clear();
    Probe& sleeper = AddProbe(world, "sleeper");
    auto token = std::make_shared<int>(0);
    StartSequence(sleeper, DeactivateOwnObject(sleeper, recorder, token));
    world.Step(FRAME_60);
    EXPECT_EQ(recorder.notes, Notes{"rest of the step@4"});
    EXPECT_EQ(token.use_count(), 1); // freed as soon as the step returned
    EXPECT_EQ(sleeper.sequenceCount, 0);
    sleeper.GetGameObject().SetActive(true);
    StepFrames(world, 2, FRAME_60);
    EXPECT_EQ(recorder.notes, Notes{"rest of the step@4"});
}

// The first step succeeds, so the exception comes out of a later World::Step and not out of
// StartSequence.
TimedSequence FailsOnSecondStep([[maybe_unused]] std::shared_ptr<int> token) {
    co_await Wait(0);
    throw std::runtime_error("step failed");
}

TEST(SequenceActions, AFailingStepReachesTheCallerAndEndsOnlyThatSequence) {
    World world(WorldServices::Quiet());
    Probe& probe = AddProbe(world, "probe");
    auto token = std::make_shared<int>(0);
    StartSequence(probe, FailsOnSecondStep(token));
    StartSequence(probe, NoteAfter(probe, 0.05));
    EXPECT_THROW(world.Step(FRAME_60), std::runtime_error);
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(probe.sequenceCount, 1);
    StepFrames(world, 3, FRAME_60);
    EXPECT_EQ(probe.frames, Frames{3});
    EXPECT_EQ(world.Sequences().RunningCount(), 0u);
}

// These checks run at compile time, so a broken rule stops the build. C++ offers a coroutine's
// parameters to its promise as lvalues, which makes a by-value int appear as int&.
TEST(SequenceRules, BodiesTakeValuesNotReferencesToObjectsOrBorrowedText) {
    static_assert(SequenceParameter<int&>);
    static_assert(SequenceParameter<std::string&>);
    static_assert(SequenceParameter<Ref<Probe>&>);
    static_assert(SequenceParameter<std::shared_ptr<int>&>);
    // A frame would keep only the reference or view, and the text behind it can be gone when the
    // body resumes.
    static_assert(!SequenceParameter<const std::string&>);
    static_assert(!SequenceParameter<std::string_view&>);
    static_assert(!SequenceParameter<Probe&>); // also what a member-function body passes
    static_assert(!SequenceParameter<Probe*&>);
    static_assert(!SequenceParameter<const GameObject*&>);
    static_assert(!SequenceParameter<Transform&>);
}

} // namespace
