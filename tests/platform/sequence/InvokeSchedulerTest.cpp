/*
 * Checks delayed calls by name: a component registers functions under names, Invoke schedules one
 * with a delay, and the world runs those that are due while it steps. Probes note each call as
 * name@frame, so one list shows both the order and the frame. The tests cover due times, the place
 * of calls within a frame, cancelling, replacing, failing, and what becomes of calls whose owner
 * is disabled or destroyed. Names belong to the component that registered them, so a call needs
 * its registration first.
 */
#include "platform/sequence/InvokeScheduler.h"

#include "platform/sequence/SequenceRunner.h"
#include "tests/platform/sequence/SequenceTestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace platform;
using sequencetest::AddProbe;
using sequencetest::Probe;
using sequencetest::StepFrames;
using sequencetest::UpdateHook;
using Notes = std::vector<std::string>;

namespace {

constexpr double FRAME_60 = 1.0 / 60.0;

// A probe that answers to "Ping" and "Pong".
class InvokeTest : public ::testing::Test {
protected:
    // AddProbe needs a finished world, so world must stay declared before probe: members are
    // initialised in that order, whatever the initialiser list says.
    InvokeTest() : probe(AddProbe(world, "probe")) { RegisterNames(probe); }

    void RegisterNames(Probe& p) {
        world.Invokes().Register(p, "Ping", &Probe::Ping);
        // The second form of registration, with a callable in place of a member function. It
        // captures the probe by reference, which fits because the name is registered for that same
        // probe.
        world.Invokes().Register(p, "Pong", [&p] { p.Note("Pong"); });
    }

    World world{WorldServices::Quiet()};
    Probe& probe;
};

struct DelayCase {
    const char* label;
    double dt;
    float delay;
    uint64_t expectedFrame;
};

// A delay between two frames is rounded up: 0.05 / 0.02 = 2.5 gives frame 3. As a double 0.3f is
// about 0.300000012, slightly more than three steps of 0.1, and yet the call must come in frame 3,
// not 4.
TEST_F(InvokeTest, RunsOnTheFirstFrameAtOrAfterItsDueTime) {
    const std::vector<DelayCase> cases = {
        {"2.7 s at 60 fps", FRAME_60, 2.7f, 162},
        {"0.3 s at 0.1 s (float rounding)", 0.1, 0.3f, 3},
        {"0.05 s at 0.02 s", 0.02, 0.05f, 3},
        {"no delay before the first frame", FRAME_60, 0.0f, 1},
        {"negative delay counts as none", FRAME_60, -2.0f, 1},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new world for each case, so that frames count from the start and nothing is left
        // pending from the case before.
        World w(WorldServices::Quiet());
        Probe& p = AddProbe(w, "probe");
        w.Invokes().Register(p, "Ping", &Probe::Ping);
        Invoke(p, "Ping", c.delay);
        // The frame limit ends the loop if the call never comes, and the comparison below then
        // fails instead of the test hanging.
        while (p.notes.empty() && w.GetTime().frameCount < 500)
            w.Step(c.dt);
        EXPECT_EQ(p.notes, Notes{"Ping@" + std::to_string(c.expectedFrame)});
        EXPECT_EQ(w.Invokes().PendingCount(), 0u);
    }
}

// The reference is taken by value, so the coroutine keeps its own copy across the wait.
TimedSequence NoteAndInvokePong(Ref<Probe> probe) {
    co_await Wait(0);
    probe->Note("sequence");
    Invoke(*probe, "Pong", 0.0f);
}

TEST_F(InvokeTest, RunsAfterUpdatesAndSequencesOfTheSameFrame) {
    UpdateHook& hook = probe.GetGameObject().AddComponent<UpdateHook>();
    StepFrames(world, 2, FRAME_60);
    StartSequence(probe, NoteAndInvokePong(probe));
    // The hook schedules Ping during the update and the sequence schedules Pong later in the same
    // frame. Both have no delay and must still run in frame 3, behind the two notes of their
    // callers.
    hook.once = [this] {
        probe.Note("update");
        Invoke(probe, "Ping", 0.0f);
    };
    world.Step(FRAME_60);
    EXPECT_EQ(probe.notes, (Notes{"update@3", "sequence@3", "Ping@3", "Pong@3"}));
}

TEST_F(InvokeTest, SeveralCallsOfOneNameAllRunInOrderOfDueTime) {
    Invoke(probe, "Ping", 0.5f);
    Invoke(probe, "Pong", 0.2f);
    Invoke(probe, "Ping", 0.2f);
    Invoke(probe, "Ping", 0.2f);
    EXPECT_EQ(world.Invokes().PendingCount(), 4u);
    StepFrames(world, 6, 0.1);
    // Calls with the same due time keep the order in which they were scheduled, so Pong comes
    // before the two Pings of 0.2 s, and the Ping scheduled first comes last.
    EXPECT_EQ(probe.notes, (Notes{"Pong@2", "Ping@2", "Ping@2", "Ping@5"}));

    // Due in one long frame: the earlier due time still runs first.
    probe.notes.clear();
    Invoke(probe, "Ping", 0.3f);
    Invoke(probe, "Pong", 0.1f);
    // The clock goes from 0.6 to 1.6 s, past both due times of 0.7 and 0.9 s.
    world.Step(1.0);
    EXPECT_EQ(probe.notes, (Notes{"Pong@7", "Ping@7"}));
}

TEST_F(InvokeTest, UnknownNamesAndOtherComponentsNamesDoNothing) {
    Probe& stranger = AddProbe(world, "stranger");
    Invoke(probe, "Nope", 0.0f);
    Invoke(probe, "ping", 0.0f); // names are exact
    Invoke(stranger, "Ping", 0.0f);
    // Such calls are not queued at all, so registering the name afterwards would not bring them to
    // life.
    EXPECT_EQ(world.Invokes().PendingCount(), 0u);
    CancelInvoke(stranger, "Ping");
    StepFrames(world, 2, FRAME_60);
    EXPECT_TRUE(probe.notes.empty());
    EXPECT_TRUE(stranger.notes.empty());
    EXPECT_FALSE(world.GetLog().HasWarnings());
}

TEST_F(InvokeTest, ADestroyedOwnersCallsAreDroppedAndItsNamesForgotten) {
    Probe& recorder = AddProbe(world, "recorder");
    // Registered for the probe but noted by the recorder, whose list can still be read once the
    // probe is gone.
    world.Invokes().Register(probe, "Report", [&recorder] { recorder.Note("Report"); });
    Invoke(probe, "Report", 0.0f); // due in the frame the owner goes, before the end of that frame
    // Due in frame 6, when the owner no longer exists, so it has to be dropped without running.
    Invoke(probe, "Report", 0.1f);
    world.Destroy(&probe.GetGameObject());
    StepFrames(world, 10, FRAME_60);
    EXPECT_EQ(recorder.notes, Notes{"Report@1"});
    EXPECT_EQ(world.Invokes().PendingCount(), 0u);

    // A component made later may take the freed slot; it answers to nothing until it registers.
    Probe& successor = AddProbe(world, "successor");
    Invoke(successor, "Report", 0.0f);
    Invoke(successor, "Ping", 0.0f);
    StepFrames(world, 2, FRAME_60);
    EXPECT_TRUE(successor.notes.empty());
    EXPECT_TRUE(recorder.notes.size() == 1);
}

TEST_F(InvokeTest, CallsRunOnDisabledComponentsAndInactiveObjects) {
    Invoke(probe, "Ping", 0.1f);
    Invoke(probe, "Pong", 0.2f);
    probe.SetEnabled(false);
    StepFrames(world, 6, FRAME_60);
    probe.GetGameObject().SetActive(false);
    StepFrames(world, 6, FRAME_60);
    // 0.1 s is six frames and 0.2 s twelve: Ping falls due while the component is disabled, Pong
    // while its object is inactive too.
    EXPECT_EQ(probe.notes, (Notes{"Ping@6", "Pong@12"}));
}

TEST_F(InvokeTest, CancelByNameOrForTheWholeOwner) {
    Invoke(probe, "Ping", 0.1f);
    Invoke(probe, "Ping", 0.2f);
    Invoke(probe, "Pong", 0.1f);
    EXPECT_TRUE(world.Invokes().IsInvoking(probe, "Ping"));
    // One cancel by name takes out both pending Pings and leaves Pong alone.
    CancelInvoke(probe, "Ping");
    EXPECT_FALSE(world.Invokes().IsInvoking(probe, "Ping"));
    EXPECT_TRUE(world.Invokes().IsInvoking(probe, "Pong"));
    StepFrames(world, 20, FRAME_60);
    EXPECT_EQ(probe.notes, Notes{"Pong@6"});

    Invoke(probe, "Ping", 0.1f);
    Invoke(probe, "Pong", 0.1f);
    world.Invokes().CancelInvoke(probe);
    StepFrames(world, 20, FRAME_60);
    // Unchanged from before: the cancel without a name removed both new calls.
    EXPECT_EQ(probe.notes, Notes{"Pong@6"});
    EXPECT_EQ(world.Invokes().PendingCount(), 0u);
}

TEST_F(InvokeTest, ACallCanCancelOrRescheduleCallsOfItsOwnFrame) {
    world.Invokes().Register(probe, "Cancel", [this] {
        probe.Note("Cancel");
        CancelInvoke(probe, "Pong");
    });
    world.Invokes().Register(probe, "Again", [this] {
        probe.Note("Again");
        // The notes stop the chain: with Cancel@1 in the list, the third Again makes four entries
        // and schedules nothing more, so the fourth frame stays quiet.
        if (probe.notes.size() < 4) Invoke(probe, "Again", 0.0f);
    });
    Invoke(probe, "Cancel", 0.0f);
    Invoke(probe, "Pong", 0.0f);
    Invoke(probe, "Again", 0.0f);
    // Cancel was scheduled first and so runs first, removing a Pong that is already due in the
    // same frame.
    StepFrames(world, 4, FRAME_60);
    // Zero delay from inside a call means the next frame, so this cannot loop within a frame.
    EXPECT_EQ(probe.notes, (Notes{"Cancel@1", "Again@1", "Again@2", "Again@3"}));
}

TEST_F(InvokeTest, RegisteringANameAgainReplacesItsCallAlsoForScheduledOnes) {
    Invoke(probe, "Ping", 0.0f);
    // Ping is already pending here, and it must run once with the new function, not the one
    // registered when it was scheduled.
    world.Invokes().Register(probe, "Ping", [this] { probe.Note("replaced"); });
    world.Step(FRAME_60);
    EXPECT_EQ(probe.notes, Notes{"replaced@1"});
}

TEST_F(InvokeTest, AFailingCallReachesTheCallerAndTheRestRunNextFrame) {
    world.Invokes().Register(probe, "Fail", [] { throw std::runtime_error("call failed"); });
    Invoke(probe, "Fail", 0.0f);
    Invoke(probe, "Ping", 0.0f);
    EXPECT_THROW(world.Step(FRAME_60), std::runtime_error);
    // The failed call is used up: this step must not throw again, and Ping, due in the frame
    // before, runs now.
    world.Step(FRAME_60);
    EXPECT_EQ(probe.notes, Notes{"Ping@2"});
}

} // namespace
