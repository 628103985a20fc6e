/*
 * Plays the game with the bot while recording it, then checks that feeding the recording back
 * through a replay ends in the same state. RecordRun supplies the fixture tests with both the
 * recording and the levels it was made on, since a replay needs the two together. One test replays
 * the recording after a trip through JSON text, and two others spoil a copy and expect a mismatch
 * with a message. The format test needs no game: it breaks a small handwritten document one field
 * at a time and checks the error text.
 */
#include "app/headless/recording/Replay.h"

#include "app/headless/bot/Autoplay.h"
#include "app/headless/recording/Recording.h"
#include "app/session/SceneQuery.h"
#include "tests/app/HeadlessFixture.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// The bot plays the first level (and the start of the second) on a recorded session.
app::Recording RecordRun(uint64_t seed, std::vector<content::LevelFile>& levelsOut) {
    app::scene::Levels levels = app::scene::LoadLevels(app::scene::LevelsFolder());
    // Copied here because the scene takes levels.files by move further down; the level names are
    // read before that move for the same reason.
    levelsOut = levels.files;
    app::Recording recording;
    app::SessionSetup setup;
    setup.seed = seed;
    app::GameSession session(std::move(setup));
    recording.seed = seed;
    recording.screen = session.GetWorld().Input().screenSize;
    // Read before the scene is built and before the first frame, so it is the store the run starts
    // from; the store at the end goes into final.
    recording.save = app::query::StoreEntries(session.GetWorld().GetStore());
    for (const content::LevelFile& level : levels.files)
        recording.levels.push_back(level.name);
    EXPECT_TRUE(session.Build(app::scene::MainScene(std::move(levels.files))).empty());
    app::Autoplay autoplay(session, seed);
    app::Autoplay::Options options;
    options.levels = 1;
    options.record = &recording;
    EXPECT_TRUE(autoplay.Play(options).finished);
    // These frames go into the same recording. Without the pointer the final state below would be
    // 120 frames later than the last recorded one.
    for (int i = 0; i < 120; ++i)
        autoplay.Frame(options.dt, &recording); // into the next run
    recording.final = app::query::State(session.GetWorld());
    recording.final["store"] = app::query::StoreEntries(session.GetWorld().GetStore());
    return recording;
}

class ReplayTest : public ::testing::Test {
protected:
    // Runs before each fixture test, so each gets a freshly played recording; RecordRun fills
    // levels through its reference parameter.
    void SetUp() override { recording = RecordRun(11, levels); }
    std::vector<content::LevelFile> levels;
    app::Recording recording;
};

TEST_F(ReplayTest, AReplayOfARecordedRunEndsInTheSameState) {
    // Through the file format, as `bakeline replay` reads it.
    std::string error;
    std::optional<app::Recording> read =
        app::Recording::FromJson(json::parse(recording.ToJson().dump()), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->Frames(), recording.Frames());
    EXPECT_GT(read->input.size(), 100u) << "the bot steered and tapped";

    app::Replay replay(*read);
    const app::Replay::Outcome outcome = replay.Run(levels);
    EXPECT_TRUE(outcome.matches) << (outcome.messages.empty() ? "" : outcome.messages.front());
    EXPECT_EQ(outcome.frames, recording.FrameCount());
    // The level index counts from zero, so 1 is the second level.
    EXPECT_EQ(recording.final["level"], 1) << "the run went on to the second level";
}

TEST_F(ReplayTest, ADifferentInputIsReportedAsAMismatchNamingWhatDiffers) {
    // The first tap (the start button's press and release in one frame) is lost: the run starts
    // only at the bot's next tap, well after the recorded one.
    app::Recording changed = recording;
    ASSERT_FALSE(changed.input.empty());
    // Taken by value, as the erase below removes the entry it is read from. Matching on the frame
    // removes press and release together.
    const uint64_t tapFrame = changed.input.front().frame;
    std::erase_if(changed.input,
                  [tapFrame](const app::Recording::Input& in) { return in.frame == tapFrame; });
    app::Replay replay(changed);
    const app::Replay::Outcome outcome = replay.Run(levels);
    EXPECT_FALSE(outcome.matches);
    ASSERT_FALSE(outcome.messages.empty());
    EXPECT_NE(outcome.messages.front().find("recorded"), std::string::npos) << outcome.messages.front();
}

TEST_F(ReplayTest, ARecordingOfOtherLevelsIsRefused) {
    app::Recording other = recording;
    // The number of levels stays the same, so only comparing the names can tell the two sets
    // apart.
    other.levels.back() = "Some other level";
    app::Replay replay(other);
    const app::Replay::Outcome outcome = replay.Run(levels);
    EXPECT_FALSE(outcome.matches);
    ASSERT_FALSE(outcome.messages.empty());
    EXPECT_NE(outcome.messages.front().find("other levels"), std::string::npos) << outcome.messages.front();
}

TEST(RecordingFormatTest, BadFilesAreRefusedWithTheFieldNamed) {
    // Three frames of 0.02 s, numbered 0 to 2, so the input at frame 1 is in range. This document
    // must be accepted first, or the refusals below would prove nothing.
    const json good = {{"format", "bakeline-recording"},
                       {"version", 1},
                       {"seed", 4},
                       {"screen", {1080, 1920}},
                       {"levels", {"A"}},
                       {"save", {{"index-level", 2}}},
                       {"frames", {{0.02, 3}}},
                       {"input", {{1, "down", 10, 20}}},
                       {"final", json::object()}};
    std::string error;
    std::optional<app::Recording> read = app::Recording::FromJson(good, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->Frames(), (std::vector<app::Recording::FrameRun>{{0.02, 3}}));
    ASSERT_EQ(read->input.size(), 1u);
    EXPECT_EQ(read->input[0].frame, 1u);

    // Forty entries of a hundred million frames each: under a kilobyte of text.
    json huge = json::array();
    // A step of 0 s is allowed, so the count is the only fault. The first entry alone passes the
    // limit of 50000000, which is why the error names entry 0.
    for (int i = 0; i < 40; ++i)
        huge.push_back({0, 100000000});
    // Several values are chosen to go wrong if narrowed before they are checked: 4294967297 cut to
    // 32 bits is 1, the supported version, 4294967296 becomes 0, and 1e39 is finite as a double
    // but beyond the range of a float. The inputs at frames 2 and 1 are both in range, so only
    // their order is wrong.
    const struct {
        const char* pointer;
        json value;
        const char* errorPart;
    } faults[] = {
        {"/format", "something", "'format'"},
        {"/format", 7, "'format'"},
        {"/version", 2, "'version' 2 is not supported"},
        {"/version", 4294967297u, "'version' 4294967297 is not supported"},
        {"/seed", -1, "'seed'"},
        {"/screen", {0, 10}, "'screen'"},
        {"/screen", {1e39, 1920}, "'screen' must be [width, height] in pixels, each from 16 to 16384"},
        {"/levels", "A", "'levels'"},
        {"/save", {{"k", 1.5}}, "'save' key \"k\""},
        {"/save", {{"k", 4294967296}}, "'save' key \"k\" must hold a 32-bit whole number"},
        {"/frames", {{-0.1, 2}}, "'frames' entry 0"},
        {"/frames", {{1e39, 2}}, "'frames' entry 0 must be [dt from 0 to 1 s, count]"},
        {"/frames", huge, "'frames' entry 0 brings the frames past 50000000"},
        {"/input", {{1, "down", 1e39, 1}}, "'input' entry 0 must be"},
        {"/input", {{5, "down", 1, 1}}, "past the last frame"},
        {"/input", {{1, "tap", 1, 1}}, "'input' entry 0"},
        {"/input", {{2, "down", 1, 1}, {1, "up", 1, 1}}, "out of frame order"},
        {"/final", 3, "'final'"},
    };
    for (const auto& fault : faults) {
        // A fresh copy for each case, so that exactly one field differs from the accepted document
        // and the error can only be about that field.
        json bad = good;
        bad[json::json_pointer(fault.pointer)] = fault.value;
        EXPECT_FALSE(app::Recording::FromJson(bad, error)) << fault.pointer;
        EXPECT_NE(error.find(fault.errorPart), std::string::npos) << fault.pointer << " gave: " << error;
    }
}

} // namespace
