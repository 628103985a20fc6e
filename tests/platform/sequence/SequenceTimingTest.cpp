/*
 * Pins down on which frame a waiting sequence resumes, using worlds stepped with chosen frame
 * lengths. Bodies wait and then record the frame number on a probe, and the tests compare the
 * record with frames worked out by hand. Single waits, chains of waits, zero waits and scaled time
 * are covered, along with the order in which sequences due together resume. Frame 0 is the state
 * before the first step, so a note made at the start of a fresh world carries 0.
 */
#include "platform/sequence/SequenceRunner.h"
#include "tests/platform/sequence/SequenceTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace platform;
using sequencetest::AddProbe;
using sequencetest::NoteAfter;
using sequencetest::NoteEvery;
using sequencetest::Probe;
using sequencetest::StepFrames;
using sequencetest::UpdateHook;
using Frames = std::vector<uint64_t>;
using Notes = std::vector<std::string>;

namespace {

constexpr double FRAME_60 = 1.0 / 60.0;

// The label is taken by value, so the text lives in the frame and is still there after the wait.
TimedSequence NoteLabelAfter(Ref<Probe> probe, std::string label, double seconds) {
    co_await Wait(seconds);
    probe->Note(label);
}

// Notes once at the start, then once after each of `count` zero waits.
TimedSequence NoteAcrossZeroWaits(Ref<Probe> probe, int count, double zero) {
    probe->NoteFrame();
    for (int i = 0; i < count; ++i) {
        co_await Wait(zero);
        probe->NoteFrame();
    }
}

struct WaitCase {
    const char* label;
    std::vector<double> dts; // repeated in turn
    int framesBefore;        // frames run before the sequence starts
    double wait;
    uint64_t expectedFrame;
};

// With the uneven frames, time reaches 0.01, 0.06, 0.062 and 0.092 s, so a wait of 0.06 ends on
// frame 2 and one of 0.07 on frame 4. Frames of 1 s count as 1/3 s each, so 0.5 s takes two.
TEST(SequenceTiming, WaitResumesOnTheFirstFrameAtOrAfterItsDueTime) {
    const std::vector<WaitCase> cases = {
        {"60 fps, 0.05 s", {FRAME_60}, 0, 0.05, 3},
        {"60 fps, 1 s", {FRAME_60}, 0, 1.0, 60},
        {"0.02 s frames, 0.05 s", {0.02}, 0, 0.05, 3},
        {"0.02 s frames, 0.1 s (lands exactly)", {0.02}, 0, 0.1, 5},
        {"0.1 s frames, 0.3 s (float rounding)", {0.1}, 0, 0.3, 3},
        {"0.1 s frames, 0.25 s", {0.1}, 0, 0.25, 3},
        {"0.1 s frames, wait shorter than a frame", {0.1}, 0, 0.03, 1},
        {"uneven frames, lands exactly", {0.01, 0.05, 0.002, 0.03}, 0, 0.06, 2},
        {"uneven frames, between frames", {0.01, 0.05, 0.002, 0.03}, 0, 0.07, 4},
        {"long frames are capped at 1/3 s", {1.0}, 0, 0.5, 2},
        {"counted from the frame it was started on", {FRAME_60}, 7, 0.05, 10},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.label);
        World world(WorldServices::Quiet());
        Probe& probe = AddProbe(world, "probe");
        size_t next = 0;
        auto step = [&] { world.Step(c.dts[next++ % c.dts.size()]); };
        for (int i = 0; i < c.framesBefore; ++i)
            step();
        StartSequence(probe, NoteAfter(probe, c.wait));
        // The bound of 500 ends the loop if the sequence never resumes; the empty record then
        // fails the check below.
        while (probe.frames.empty() && world.GetTime().frameCount < 500)
            step();
        EXPECT_EQ(probe.frames, Frames{c.expectedFrame});
    }
}

TEST(SequenceTiming, ZeroWaitResumesOnTheNextFrameAndNeverTwiceInOne) {
    // Negative and NaN waits behave as zero. NaN needs its own case because ordered comparisons
    // with it are false, so a due time built from it would never be reached.
    for (double zero : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(zero);
        World world(WorldServices::Quiet());
        Probe& probe = AddProbe(world, "probe");
        StartSequence(probe, NoteAcrossZeroWaits(probe, 3, zero));
        StepFrames(world, 5, FRAME_60);
        EXPECT_EQ(probe.frames, (Frames{0, 1, 2, 3}));
    }

    // Started from an Update (phase 4): its zero wait is not resumed in phase 5 of that frame.
    World world(WorldServices::Quiet());
    Probe& probe = AddProbe(world, "probe");
    UpdateHook& hook = probe.GetGameObject().AddComponent<UpdateHook>();
    StepFrames(world, 2, FRAME_60);
    // Runs in the Update of frame 3, so the first note is 3; a second 3 would mean the wait ended
    // within that frame.
    hook.once = [&probe] { StartSequence(probe, NoteAcrossZeroWaits(probe, 2, 0.0)); };
    StepFrames(world, 4, FRAME_60);
    EXPECT_EQ(probe.frames, (Frames{3, 4, 5}));
}

struct ChainCase {
    const char* label;
    double dt;
    int count;
    double wait;
    Frames expected;
};

// Each wait is added to the previous due time, not to the frame that resumed it. At 0.03 s a
// frame, waits of 0.1 s fall due at 0.1, 0.2 and 0.3 s, which gives frames 4, 7 and 10. Counting
// from frame 4 (0.12 s) would make the second one 8.
TEST(SequenceTiming, ChainedWaitsKeepToTheirScheduleInsteadOfDrifting) {
    const std::vector<ChainCase> cases = {
        {"20 x 0.05 s at 60 fps", FRAME_60, 20, 0.05, {3,  6,  9,  12, 15, 18, 21, 24, 27, 30,
                                                       33, 36, 39, 42, 45, 48, 51, 54, 57, 60}},
        // Counting each wait from the frame it resumed on would take 3 frames a step: 60 in all.
        {"20 x 0.05 s at 0.02 s", 0.02, 20, 0.05, {3,  5,  8,  10, 13, 15, 18, 20, 23, 25,
                                                   28, 30, 33, 35, 38, 40, 43, 45, 48, 50}},
        {"10 x 0.1 s at 0.03 s", 0.03, 10, 0.1, {4, 7, 10, 14, 17, 20, 24, 27, 30, 34}},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.label);
        World world(WorldServices::Quiet());
        Probe& probe = AddProbe(world, "probe");
        StartSequence(probe, NoteEvery(probe, c.count, c.wait));
        // The five extra frames would show a note too many after the last expected one.
        StepFrames(world, static_cast<int>(c.expected.back()) + 5, c.dt);
        EXPECT_EQ(probe.frames, c.expected);
    }
}

TimedSequence WaitZeroInTheMiddle(Ref<Probe> probe) {
    co_await Wait(0.05);
    probe->NoteFrame();
    co_await Wait(0);
    probe->NoteFrame();
    co_await Wait(0.05);
    probe->NoteFrame();
}

// The zero wait starts a new schedule. Continuing from the first due time would put the last note
// at 0.10 s, on frame 5.
TEST(SequenceTiming, AWaitAfterAZeroWaitCountsFromTheFrameItResumedOn) {
    World world(WorldServices::Quiet());
    Probe& probe = AddProbe(world, "probe");
    StartSequence(probe, WaitZeroInTheMiddle(probe));
    StepFrames(world, 10, 0.02);
    // 0.05 lands on frame 3 (0.06 s), Wait(0) on frame 4 (0.08 s), 0.08 + 0.05 on frame 7.
    EXPECT_EQ(probe.frames, (Frames{3, 4, 7}));
}

TEST(SequenceTiming, TimeScaleZeroFreezesWaitsAndHalfMakesThemTwiceAsLong) {
    World world(WorldServices::Quiet());
    Probe& frozen = AddProbe(world, "frozen");
    world.GetTime().timeScale = 0.0f;
    StartSequence(frozen, NoteAfter(frozen, 0.1));
    // Frames are still counted while scaled time stands still, so the zero wait below ends on
    // frame 101. The 0.1 s wait then needs six frames at full speed and ends on 107.
    StepFrames(world, 100, FRAME_60);
    EXPECT_TRUE(frozen.frames.empty());
    // Wait(0) is "the next frame" even while time stands still.
    StartSequence(frozen, NoteAfter(frozen, 0.0));
    world.Step(FRAME_60);
    EXPECT_EQ(frozen.frames, Frames{101});
    world.GetTime().timeScale = 1.0f;
    StepFrames(world, 6, FRAME_60);
    EXPECT_EQ(frozen.frames, (Frames{101, 107}));

    World halved(WorldServices::Quiet());
    Probe& slow = AddProbe(halved, "slow");
    halved.GetTime().timeScale = 0.5f;
    StartSequence(slow, NoteAfter(slow, 0.5));
    StepFrames(halved, 70, FRAME_60);
    EXPECT_EQ(slow.frames, Frames{60});
}

TEST(SequenceTiming, DueSequencesResumeInTheOrderTheyWereStarted) {
    World world(WorldServices::Quiet());
    Probe& probe = AddProbe(world, "probe");
    StartSequence(probe, NoteLabelAfter(probe, "A", 0.1));
    StartSequence(probe, NoteLabelAfter(probe, "B", 0.05));
    StartSequence(probe, NoteLabelAfter(probe, "C", 0.1));
    // One long frame makes all three due together. B was due first but still resumes second,
    // because the start order decides.
    world.Step(0.2);
    EXPECT_EQ(probe.notes, (Notes{"A@1", "B@1", "C@1"}));
}

TEST(SequenceTiming, SequencesKeepTheirScheduleWhenOnesStartedBeforeThemEnd) {
    World world(WorldServices::Quiet());
    Probe& probe = AddProbe(world, "probe");
    Probe& brief = AddProbe(world, "brief");
    // These two end on frames 1 and 2, so entries ahead of the longer sequence vanish while it is
    // still waiting.
    StartSequence(brief, NoteAfter(brief, 0.0));
    StartSequence(brief, NoteAfter(brief, 0.02));
    StartSequence(probe, NoteEvery(probe, 3, 0.05));
    StepFrames(world, 12, FRAME_60);
    EXPECT_EQ(brief.frames, (Frames{1, 2}));
    EXPECT_EQ(probe.frames, (Frames{3, 6, 9}));
}

} // namespace
