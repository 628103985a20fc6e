/*
 * Checks which calls the audio facility passes to its back end and which it holds back, using a
 * back end that records instead of playing. A call gets through only when the back end has opened,
 * sound is enabled in the store, any required gesture has been made and the game is neither paused
 * nor hidden. Tests build the fixture, call Start through it, act on the facility and then read
 * the recorder. Time moves only when a test changes the fixture's clock, so how long a voice stays
 * busy is exact.
 */
#include "platform/audio/AudioFacility.h"

#include "bench/common/AllocationCounter.h"
#include "platform/audio/CueRecipes.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace platform;

namespace {

// A facility on a recording back end, with a clock the test moves by hand.
struct Facility {
    // The raw pointer is taken before ownership moves into the facility, and it is valid only
    // while the facility lives. The clock lambda captures this fixture's address, so a fixture
    // must stay where it was built; Started returns a reference for that reason too.
    explicit Facility(Store& store, bool needsGesture = false) {
        auto backEnd = std::make_unique<RecordingAudio>();
        record = backEnd.get();
        record->SetNeedsGesture(needsGesture);
        facility = std::make_unique<AudioFacility>(std::move(backEnd), store, [this] { return now; });
        log.SetEcho(false);
    }
    Facility& Started() {
        facility->Start(log);
        return *this;
    }
    // Gestures, plays a cue, pauses and resumes; gives how many calls reached the back end.
    size_t CallsReaching() {
        // The recorder's counts are running totals, so the result is the difference between two
        // readings. It ranges from 0, when all is held back, to 4, when the gesture, cue, pause
        // and resume all arrive.
        const size_t before = record->Recorded().size() + size_t(record->Pauses() + record->Resumes());
        const int gestures = record->Gestures();
        facility->OnUserGesture();
        facility->Play(SoundCue::Pop);
        facility->Pause();
        facility->Resume();
        return record->Recorded().size() + size_t(record->Pauses() + record->Resumes()) - before +
               size_t(record->Gestures() - gestures);
    }

    // Members are destroyed in reverse order, so the facility goes first, while the clock value
    // and the log it was given still exist. Keep it last.
    double now = 100.0;
    Log log;
    RecordingAudio* record;
    std::unique_ptr<AudioFacility> facility;
};

TEST(AudioFacility, RecordsCuesWithVolumePitchAndVoiceAndHandsThemOutOnce) {
    MemoryStore store;
    Facility f(store);
    f.Started();
    f.facility->Play(SoundCue::Pop, 0.5f, 1.3f);
    f.facility->Play(SoundCue::Thud);
    f.facility->Play(SoundCue::CoinTick, 0.8f, 2.0f);

    const std::vector<RecordingAudio::Played> first = f.record->TakePlayed();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].cue, SoundCue::Pop);
    EXPECT_FLOAT_EQ(first[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(first[0].pitch, 1.3f);
    EXPECT_EQ(first[1].cue, SoundCue::Thud);
    EXPECT_FLOAT_EQ(first[1].volume, 1.0f);
    EXPECT_FLOAT_EQ(first[1].pitch, 1.0f);
    EXPECT_EQ(first[2].cue, SoundCue::CoinTick);
    // The clock has not moved, so the two earlier cues still hold voices 0 and 1. Taking the
    // records below frees no voice, which is why the fanfare then gets voice 3.
    EXPECT_EQ(first[2].voice, 2u);

    // What was read is gone; only what came after is handed out next time.
    f.facility->Play(SoundCue::WinFanfare);
    const std::vector<RecordingAudio::Played> second = f.record->TakePlayed();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].cue, SoundCue::WinFanfare);
    EXPECT_EQ(second[0].voice, 3u);
    EXPECT_TRUE(f.record->TakePlayed().empty());
    EXPECT_TRUE(store.Entries().empty()); // playing never writes the setting
    EXPECT_TRUE(f.log.Lines().empty());
}

TEST(AudioFacility, VolumeAndPitchAreKeptInRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float volume, pitch, expectedVolume, expectedPitch;
    };
    // Infinities go to the nearest limit. NaN needs a rule of its own, since it compares false
    // with both limits and would slip through a plain clamp: as a volume it becomes 0, silence,
    // and as a pitch 1, unchanged.
    const Case cases[] = {
        {0.25f, 0.5f, 0.25f, 0.5f},
        {2.0f, 1.0f, 1.0f, 1.0f},
        {-1.0f, 1.0f, 0.0f, 1.0f},
        {nan, 1.0f, 0.0f, 1.0f},
        {inf, 1.0f, 1.0f, 1.0f},
        {1.0f, 0.0f, 1.0f, AudioFacility::MIN_PITCH},
        {1.0f, -3.0f, 1.0f, AudioFacility::MIN_PITCH},
        {1.0f, 50.0f, 1.0f, AudioFacility::MAX_PITCH},
        {1.0f, nan, 1.0f, 1.0f},
        {1.0f, inf, 1.0f, AudioFacility::MAX_PITCH},
    };
    MemoryStore store;
    Facility f(store);
    f.Started();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << ", pitch " << c.pitch);
        f.facility->Play(SoundCue::ButtonClick, c.volume, c.pitch);
        const auto played = f.record->TakePlayed();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_FLOAT_EQ(played[0].volume, c.expectedVolume);
        EXPECT_FLOAT_EQ(played[0].pitch, c.expectedPitch);
    }
}

TEST(AudioFacility, OffSettingKeepsEveryCallFromTheBackEndAndHoldsForANewFacility) {
    MemoryStore store;
    Facility first(store);
    first.Started();
    first.facility->SetEnabled(false);
    EXPECT_FALSE(first.facility->IsAudible());
    EXPECT_EQ(first.CallsReaching(), 0u);
    // The fallback of -1 tells a stored 0 from a setting that was never written.
    EXPECT_EQ(store.GetInt(AudioFacility::SOUND_KEY, -1), 0);

    Facility second(store, true);
    second.Started();
    EXPECT_FALSE(second.facility->IsEnabled());
    EXPECT_EQ(second.CallsReaching(), 0u);

    // The gesture made while sound was off was not used up, so it still counts as the first one
    // and the second facility reaches 4. The first facility needs no gesture and so passes on just
    // 3 calls, though it was never told directly that sound is back on.
    second.facility->SetEnabled(true);
    EXPECT_EQ(second.CallsReaching(), 4u); // the first gesture, the cue, the pause, the resume
    EXPECT_EQ(first.CallsReaching(), 3u);  // both read the one stored setting
}

// The back end keeps the last state it was told. It heard the pause but not the resume, so turning
// sound on has to deliver the missed resume, or it would stay paused in a running game.
TEST(AudioFacility, SoundTurnedOnDuringAPauseReachesTheBackEndWhenItResumes) {
    MemoryStore store;
    Facility f(store);
    f.Started();
    f.facility->Pause();
    f.facility->SetEnabled(false);
    f.facility->Resume(); // not told: sound is off
    EXPECT_TRUE(f.record->IsPaused());
    f.facility->SetEnabled(true);
    EXPECT_FALSE(f.record->IsPaused());
    EXPECT_EQ(f.record->Resumes(), 1);
}

TEST(AudioFacility, OffSettingSurvivesARestart) {
    TempDir dir;
    {
        auto opened = OpenSqliteStore(dir / "save.db");
        ASSERT_TRUE(opened.store) << opened.error;
        // The temporary fixture is gone at the end of this statement, before the store it refers
        // to. The flush and the end of the block then finish with the database before it is opened
        // again.
        Facility(*opened.store).Started().facility->SetEnabled(false);
        ASSERT_TRUE(opened.store->Flush());
    }
    auto reopened = OpenSqliteStore(dir / "save.db");
    ASSERT_TRUE(reopened.store) << reopened.error;
    Facility f(*reopened.store);
    f.Started();
    EXPECT_EQ(f.CallsReaching(), 0u);
}

TEST(AudioFacility, AStormOfCuesInOneFrameTakesTheOldestVoicesAndAllocatesNothing) {
    constexpr size_t STORM = 100;
    MemoryStore store;
    Facility f(store);
    f.Started();
    {
        bench::AllocationScope allocations;
        // Each cue carries its own number as its volume, so cue 37 plays at 0.37. The voices can
        // later be asked which cue they hold.
        for (size_t i = 0; i < STORM; ++i)
            f.facility->Play(SoundCue::Pop, static_cast<float>(i) / STORM);
        EXPECT_EQ(allocations.Count(), 0u);
    }
    const auto& played = f.record->Recorded();
    ASSERT_EQ(played.size(), STORM);
    for (size_t i = 0; i < STORM; ++i)
        ASSERT_EQ(played[i].voice, i % VoicePool::VOICE_COUNT) << "cue " << i;
    // The voices hold the last sixteen cues.
    EXPECT_EQ(f.facility->BusyVoices(), VoicePool::VOICE_COUNT);
    // Of 100 cues on 16 voices, numbers 84 to 99 remain: voice 4 holds cue 84, voice 3 holds cue
    // 99. The volume is rounded because a float such as 0.29 times 100 need not be exactly 29.
    for (size_t v = 0; v < VoicePool::VOICE_COUNT; ++v) {
        ASSERT_TRUE(f.record->Voices()[v].has_value());
        const size_t cue = std::lround(f.record->Voices()[v]->volume * STORM);
        EXPECT_GE(cue, STORM - VoicePool::VOICE_COUNT);
        EXPECT_EQ(cue % VoicePool::VOICE_COUNT, v);
    }
}

// Pause and hidden are two separate reasons for silence. The back end is told when the first
// begins and again only when the last has ended, so it hears one pause and one resume for the
// whole overlap.
TEST(AudioFacility, PauseAndHiddenSilenceAndHoldTheVoicesWhereTheyAre) {
    MemoryStore store;
    Facility f(store);
    f.Started();
    const double ding = CueRecipes::Length(SoundCue::ElevatorDing);
    f.facility->Play(SoundCue::ElevatorDing);
    f.now += ding / 2;
    f.facility->Pause();
    EXPECT_TRUE(f.record->IsPaused());
    f.facility->Play(SoundCue::Pop); // dropped: it would sound late
    f.facility->SetHidden(true);     // already silent: the back end is not told twice
    f.facility->Resume();            // still hidden
    EXPECT_EQ(f.record->Pauses(), 1);
    EXPECT_EQ(f.record->Resumes(), 0);
    EXPECT_FALSE(f.facility->IsAudible());

    f.now += 60.0; // a minute away does not use up the ding
    f.facility->SetHidden(false);
    EXPECT_EQ(f.record->Resumes(), 1);
    EXPECT_EQ(f.facility->BusyVoices(), 1u);
    // Half the ding sounded before the pause and the other half is due now; the extra 10 ms steps
    // clearly past its end.
    f.now += ding / 2 + 0.01;
    EXPECT_EQ(f.facility->BusyVoices(), 0u);

    f.facility->Play(SoundCue::Pop);
    const auto played = f.record->TakePlayed();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].cue, SoundCue::ElevatorDing);
    EXPECT_EQ(played[1].cue, SoundCue::Pop);
    EXPECT_EQ(played[1].voice, 0u); // the ding's voice, free again
}

TEST(AudioFacility, ABrowserStaysSilentUntilTheFirstGesture) {
    MemoryStore store;
    Facility f(store, true);
    f.Started();
    f.facility->Play(SoundCue::ButtonClick);
    EXPECT_FALSE(f.facility->IsAudible());
    EXPECT_TRUE(f.record->Recorded().empty());

    f.facility->OnUserGesture();
    f.facility->OnUserGesture(); // every touch calls it; only the first reaches the back end
    EXPECT_EQ(f.record->Gestures(), 1);
    // One recorded cue, not two: the click played before the gesture was dropped, not kept for
    // later.
    f.facility->Play(SoundCue::ButtonClick);
    EXPECT_EQ(f.record->Recorded().size(), 1u);
}

TEST(AudioFacility, ABackEndThatCannotOpenGivesOneLineAndASilentGame) {
    MemoryStore store;
    Facility f(store);
    // The failure has to be set up before Start, which is when the back end is opened. The reason
    // given here reappears inside the log line.
    f.record->FailOpen("no sound device");
    f.facility->Play(SoundCue::Pop); // before Start: nothing is open yet
    f.Started();
    f.facility->Start(f.log); // once only
    EXPECT_EQ(f.CallsReaching(), 0u);
    f.facility->SetHidden(true);
    f.facility->SetHidden(false);
    EXPECT_EQ(f.record->Pauses() + f.record->Resumes(), 0);

    ASSERT_EQ(f.log.Lines().size(), 1u);
    EXPECT_EQ(f.log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(f.log.Lines()[0].text, "sound: no sound device; the game plays without sound");
}

} // namespace
