// The game's sounds through the real main scene, on the recording back end: each event plays its
// cue in the same frame as its haptic, and the player's switch silences them all, across a restart.
#include "app/headless/bot/Autoplay.h"
#include "app/session/SceneQuery.h"
#include "content/MainScene.h"
#include "content/SoundSwitch.h"
#include "game/flow/GameManager.h"
#include "game/stack/Stacker.h"
#include "platform/audio/AudioFacility.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/app/HeadlessFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using game::GameStatus;
using platform::SoundCue;

// Counts exact matches; the cast gives a signed number that compares with the int tallies without
// a sign warning.
int Count(const std::vector<std::string>& names, std::string_view name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// Tallies over one played level. The mismatched fields count frames, not cues, so an extra pop in
// one frame cannot be balanced by a missing one in another.
struct LevelSounds {
    // The cues are kept in the order they were played, since the check on climbing pitch compares
    // each pop with the one before it.
    std::vector<platform::RecordingAudio::Played> played;
    int pops = 0, whooshes = 0, coinTicks = 0, dings = 0, fanfares = 0;
    int mismatchedPopFrames = 0, mismatchedGateFrames = 0;
    int fanfareFramesNotWin = 0;
    int boardsTouched = 0;
    int coinsLaunched = 0;
};

// Treats the five whoosh cues as one kind, because the haptics they are compared with do not tell
// which gate was passed.
bool IsWhoosh(SoundCue cue) {
    return cue == SoundCue::WhooshDough || cue == SoundCue::WhooshCake || cue == SoundCue::WhooshCream ||
           cue == SoundCue::WhooshTopping || cue == SoundCue::WhooshKingCake;
}

// The bot plays the first level to the next start screen; every frame's cues are set beside that
// frame's haptics.
LevelSounds PlayTheFirstLevel(app::GameSession& session) {
    platform::World& world = session.GetWorld();
    app::Autoplay autoplay(session, 1);
    LevelSounds s;
    GameStatus last = GameStatus::start;
    bool ended = false;
    // The limit is 300 seconds of play at 60 frames a second, 18000 frames, so a bot that gets
    // stuck fails the test instead of hanging it.
    for (int frame = 0; frame < 300 * 60 && !ended; ++frame) {
        ended = autoplay.Frame(1.0 / 60.0);
        // Cues and haptics are both taken once per frame, right after the frame ran. Taking either
        // less often would mix several frames and make the comparison below meaningless.
        const std::vector<platform::RecordingAudio::Played> cues = session.SoundRecord()->TakePlayed();
        const app::GameSession::Events events = session.TakeEvents();
        int pops = 0, whooshes = 0;
        for (const auto& played : cues) {
            s.played.push_back(played);
            // A comparison adds 0 or 1, so this counts matches without a branch.
            pops += played.cue == SoundCue::Pop;
            whooshes += IsWhoosh(played.cue);
            s.coinTicks += played.cue == SoundCue::CoinTick;
            s.dings += played.cue == SoundCue::ElevatorDing;
            if (played.cue == SoundCue::WinFanfare) {
                ++s.fanfares;
                // Here last still holds the state after the previous frame. A fanfare is in place
                // just when the state is win now and was not win then; one played a frame late
                // would find last already at win and be counted.
                if (game::GameManager::Instance(world)->State != GameStatus::win || last == GameStatus::win)
                    ++s.fanfareFramesNotWin;
            }
        }
        s.pops += pops;
        s.whooshes += whooshes;
        // Adds at most one per frame: two pops beside one impact add 1, and so do five pops beside
        // none.
        s.mismatchedPopFrames += pops != Count(events.haptics, "MediumImpact");
        // The gates are the only ones to play the soft and the heavy impact.
        s.mismatchedGateFrames +=
            whooshes != Count(events.haptics, "SoftImpact") + Count(events.haptics, "HeavyImpact");
        const GameStatus now = game::GameManager::Instance(world)->State;
        // True just in the frame where the win begins, so the stacker is read once per win, before
        // the bot moves on to the next start screen.
        if (now == GameStatus::win && last != GameStatus::win) {
            game::Stacker* stacker = game::Stacker::instance(world);
            s.boardsTouched = static_cast<int>(stacker->deleteFinalBonusBoard.size());
            // Money beyond the pool launches no further coins: 55 gives 40, while 12 stays 12.
            s.coinsLaunched = std::min(stacker->moneyOnLevelInt, 40); // the pool holds 40 coins
        }
        // Has to come after both checks above, which need the state of the frame before.
        last = now;
    }
    // Fails when the frame limit ran out first, and then prints what the bot was doing.
    EXPECT_TRUE(ended) << autoplay.Bot().Doing();
    return s;
}

TEST(Sound, EveryEventOfALevelPlaysItsCueBesideItsHaptic) {
    std::unique_ptr<app::GameSession> session = headless::MainSession(1);
    ASSERT_NE(session, nullptr);
    const LevelSounds s = PlayTheFirstLevel(*session);
    // The lower bounds matter as much as the equalities: a level with no pops and no impacts would
    // have zero mismatches too.
    EXPECT_GT(s.pops, 3);
    EXPECT_EQ(s.mismatchedPopFrames, 0) << "a pop for every item stacked, in its frame";
    EXPECT_GT(s.whooshes, 3);
    EXPECT_EQ(s.mismatchedGateFrames, 0) << "one gate cue per gate passed, in its frame";
    EXPECT_EQ(s.fanfares, 1) << "the fanfare once per win";
    EXPECT_EQ(s.fanfareFramesNotWin, 0) << "in the frame the win begins";
    EXPECT_GT(s.boardsTouched, 0);
    EXPECT_EQ(s.dings, s.boardsTouched) << "a ding per elevator board passed";
    EXPECT_GT(s.coinsLaunched, 0);
    EXPECT_EQ(s.coinTicks, s.coinsLaunched) << "a tick per coin that lands";

    // Pops close together climb: some pop is higher than the one before it, and none goes past an
    // octave.
    float previous = 0.0f;
    int climbs = 0;
    for (const auto& played : s.played) {
        if (played.cue != SoundCue::Pop) continue;
        // The second condition leaves out the first pop, which has none before it. Pitches of 1.0,
        // 1.1 and 1.0 give one climb.
        climbs += played.pitch > previous && previous > 0.0f;
        // Twice the pitch is one octave up; the small margin allows for float rounding.
        EXPECT_LE(played.pitch, 2.0f + 1e-3f);
        previous = played.pitch;
    }
    EXPECT_GT(climbs, 0);
}

// Presses the button through the UI as a player would, instead of setting the audio state. It
// returns void because the ASSERT macros leave the function with a bare return.
void ClickSoundSwitch(platform::World& world) {
    platform::Button* button = app::query::FindButton(world, content::controls::SOUND);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(world.Ui().Click(*button).Clicked());
}

// Reads the text the player sees, so the tests can check the label apart from the audio state
// behind it.
std::string SwitchLabel(platform::World& world) {
    const platform::GameObject* button = world.Find(content::controls::SOUND);
    return button->GetComponent<content::SoundSwitch>()->label->text;
}

TEST(Sound, TheSwitchOffSilencesEverythingAndIsKeptAcrossARestart) {
    std::unique_ptr<app::GameSession> session = headless::MainSession(1);
    ASSERT_NE(session, nullptr);
    platform::World& world = session->GetWorld();
    session->Step(1.0 / 60.0);
    EXPECT_EQ(SwitchLabel(world), content::SoundSwitch::ON_TEXT);
    ClickSoundSwitch(world);
    EXPECT_EQ(SwitchLabel(world), content::SoundSwitch::OFF_TEXT);
    session->SoundRecord()->TakePlayed(); // the click itself may still sound
    // The same bot run that yields pops, whooshes and dings in the test above must yield no cue
    // here.
    const LevelSounds off = PlayTheFirstLevel(*session);
    EXPECT_TRUE(off.played.empty()) << "nothing reaches the device with sound off";
    // The fallback of -1 tells a stored 0, meaning off, from a key that was never written.
    EXPECT_EQ(world.GetStore().GetInt(platform::AudioFacility::SOUND_KEY, -1), 0);

    // The next start on the same save still has sound off.
    app::SessionSetup setup;
    setup.recordHaptics = true;
    setup.recordSound = true;
    setup.store = std::make_unique<platform::MemoryStore>();
    // The entries are copied into a fresh store, so the second session shares nothing with the
    // first but saved values. For each entry get_if gives null unless the value has that type, so
    // at most one of the two lines writes it.
    for (const auto& [key, value] : world.GetStore().Entries()) {
        if (const auto* number = std::get_if<int32_t>(&value)) setup.store->SetInt(key, *number);
        if (const auto* text = std::get_if<std::string>(&value)) setup.store->SetString(key, *text);
    }
    setup.store->Flush();
    // The setup, with the store it owns, is moved into the session, so the store must be filled
    // and flushed before this.
    app::GameSession again(std::move(setup));
    app::scene::Levels levels = app::scene::LoadLevels(app::scene::LevelsFolder());
    // Build hands back its problems; an empty result means that the scene was built.
    ASSERT_TRUE(again.Build(app::scene::MainScene(std::move(levels.files))).empty());
    again.Step(1.0 / 60.0);
    EXPECT_EQ(SwitchLabel(again.GetWorld()), content::SoundSwitch::OFF_TEXT);
    EXPECT_FALSE(again.GetWorld().GetAudio().IsEnabled());
    // Switching back on shows that the restored switch works on the audio, and does not merely
    // show the saved text.
    ClickSoundSwitch(again.GetWorld());
    EXPECT_TRUE(again.GetWorld().GetAudio().IsEnabled());
    EXPECT_EQ(SwitchLabel(again.GetWorld()), content::SoundSwitch::ON_TEXT);
}

} // namespace
