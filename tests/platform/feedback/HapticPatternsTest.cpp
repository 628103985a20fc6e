/*
 * Checks the built-in patterns, the rules a pattern must meet, and the loading of named clips from
 * JSON. A pattern is a list of milliseconds that alternates vibration and pause, starting and
 * ending with vibration. Direct checks and library loading both refuse patterns that break these
 * rules, and a refused clip can't be looked up afterwards.
 */
#include "platform/feedback/HapticPatterns.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Kept by hand: a preset added to the enum is tested here only once it is listed.
constexpr HapticPreset ALL_PRESETS[] = {
    HapticPreset::Selection,   HapticPreset::Success,     HapticPreset::Warning,
    HapticPreset::Failure,     HapticPreset::LightImpact, HapticPreset::MediumImpact,
    HapticPreset::HeavyImpact, HapticPreset::RigidImpact, HapticPreset::SoftImpact};

TEST(HapticPatterns, EveryPresetHasAPlayablePatternOfItsOwn) {
    for (HapticPreset preset : ALL_PRESETS) {
        SCOPED_TRACE(std::string(HapticPresetName(preset)));
        // An empty text from Check means that the pattern can be played.
        EXPECT_EQ(HapticPatterns::Check(HapticPatterns::Preset(preset)), "");
    }
    // A player tells the notifications apart by their rhythm, and feels the weight of an impact.
    EXPECT_NE(HapticPatterns::Preset(HapticPreset::Success), HapticPatterns::Preset(HapticPreset::Warning));
    // Inequality has to be tested for each pair, because the first differing from the second and
    // the second from the third says nothing about the first and the third.
    EXPECT_NE(HapticPatterns::Preset(HapticPreset::Warning), HapticPatterns::Preset(HapticPreset::Failure));
    EXPECT_NE(HapticPatterns::Preset(HapticPreset::Success), HapticPatterns::Preset(HapticPreset::Failure));
    const int light = HapticPatterns::OnTime(HapticPatterns::Preset(HapticPreset::LightImpact));
    const int medium = HapticPatterns::OnTime(HapticPatterns::Preset(HapticPreset::MediumImpact));
    const int heavy = HapticPatterns::OnTime(HapticPatterns::Preset(HapticPreset::HeavyImpact));
    EXPECT_LT(light, medium);
    EXPECT_LT(medium, heavy);
}

TEST(HapticPatterns, OnTimeCountsVibrationNotPauses) {
    EXPECT_EQ(HapticPatterns::OnTime({}), 0);
    EXPECT_EQ(HapticPatterns::OnTime({20}), 20);
    // Steps 0 and 2 vibrate and step 1 is the pause, so 20 + 30 = 50.
    EXPECT_EQ(HapticPatterns::OnTime({20, 500, 30}), 50);
}

TEST(HapticPatterns, CheckNamesWhatIsWrong) {
    struct Case {
        VibrationPattern pattern;
        const char* problem; // empty: playable
    };
    // Steps are counted from 0. The last pattern has 33 steps of 10 ms, an odd number of allowed
    // values, so its length is the only thing wrong with it; 32 steps would also end on a pause.
    const Case cases[] = {
        {{25}, ""},
        {{1, 1000, 1}, ""},
        {{}, "is empty"},
        {{20, 40}, "ends on a pause (expected an odd number of steps)"},
        {{20, 0, 20}, "step 1 is 0 ms, expected 1 to 1000"},
        {{-5}, "step 0 is -5 ms, expected 1 to 1000"},
        {{1001}, "step 0 is 1001 ms, expected 1 to 1000"},
        {VibrationPattern(33, 10), "has 33 steps, at most 31 allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.pattern));
        EXPECT_EQ(HapticPatterns::Check(c.pattern), c.problem);
    }
}

TEST(HapticPatterns, ClipLibraryKeepsGoodClipsAndNamesEveryBadOne) {
    HapticPatterns patterns;
    // Set beforehand so that the load can be seen to replace a clip of the same name.
    ASSERT_TRUE(patterns.SetClip("q1", {5}));
    const std::vector<std::string> problems = patterns.LoadClips(R"({
        "q1": [20, 40, 20],
        "q2": [30],
        "q3": [20, 40],
        "q4": "20",
        "q5": [20, 2.5, 20],
        "q6": [20, "40", 20],
        "q7": [5000]
    })",
                                                                 "clips.json");
    // The bad clips don't stop the good ones from loading. An out-of-range 5000 gets the same
    // message as 2.5 or a text, while the even count of q3 is reported in the words of Check.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "clips.json: clip \"q3\" ends on a pause (expected an odd number of steps)",
                            "clips.json: clip \"q4\": expected an array of milliseconds",
                            "clips.json: clip \"q5\": expected whole milliseconds from 1 to 1000",
                            "clips.json: clip \"q6\": expected whole milliseconds from 1 to 1000",
                            "clips.json: clip \"q7\": expected whole milliseconds from 1 to 1000",
                        }));
    ASSERT_NE(patterns.Clip("q1"), nullptr);
    EXPECT_EQ(*patterns.Clip("q1"), (VibrationPattern{20, 40, 20})); // replaced by the library
    ASSERT_NE(patterns.Clip("q2"), nullptr);
    EXPECT_EQ(*patterns.Clip("q2"), (VibrationPattern{30}));
    // A refused clip and one that was never listed look the same to the caller: both give null.
    EXPECT_EQ(patterns.Clip("q3"), nullptr);
    EXPECT_EQ(patterns.Clip("q8"), nullptr);
    // The replaced q1 counts once, beside q2.
    EXPECT_EQ(patterns.ClipCount(), 2u);
}

// When the text as a whole can't be used there is one message, headed by the given source name,
// and no clips. Empty text counts as invalid JSON.
TEST(HapticPatterns, UnreadableLibraryAddsNothing) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"{\"q1\": [20", "lib: not valid JSON"},
        {"", "lib: not valid JSON"},
        {"[[20]]", "lib: expected an object from clip names to patterns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HapticPatterns patterns;
        EXPECT_EQ(patterns.LoadClips(c.text, "lib"), std::vector<std::string>{c.problem});
        EXPECT_EQ(patterns.ClipCount(), 0u);
    }
    HapticPatterns patterns;
    // An even number of steps ends on a pause, so the clip is refused and nothing is stored under
    // its name.
    EXPECT_FALSE(patterns.SetClip("q1", {20, 40}));
    EXPECT_EQ(patterns.Clip("q1"), nullptr);
}

} // namespace
