/*
 * Drives the vibration back end through a callback that records patterns and a clock moved by
 * hand, so no real device or waiting is needed. The tests cover the choice of pattern, which
 * request wins while another pattern is playing, and silence without a device or with the player's
 * setting off.
 */
#include "platform/feedback/BrowserHaptics.h"

#include "platform/feedback/HapticsFacility.h"
#include "platform/store/Store.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A back end on a fake device: the patterns it was asked to vibrate, on a clock the test moves.
struct Device {
    Device() {
        HapticPatterns patterns;
        patterns.SetClip("q1", {100, 50, 100});
        patterns.SetClip("tick", {5});
        // Both callbacks capture this, so a Device must stay where it was built; a moved one would
        // still record into the old object.
        haptics =
            std::make_unique<BrowserHaptics>([this](const VibrationPattern& p) { vibrated.push_back(p); },
                                             std::move(patterns), [this] { return now; });
    }
    std::vector<VibrationPattern> vibrated;
    double now = 1000.0;
    std::unique_ptr<BrowserHaptics> haptics;
};

TEST(BrowserHaptics, EachPresetVibratesItsPattern) {
    for (HapticPreset preset :
         {HapticPreset::Selection, HapticPreset::Success, HapticPreset::Warning, HapticPreset::Failure,
          HapticPreset::LightImpact, HapticPreset::MediumImpact, HapticPreset::HeavyImpact,
          HapticPreset::RigidImpact, HapticPreset::SoftImpact}) {
        SCOPED_TRACE(std::string(HapticPresetName(preset)));
        // A new device for each preset, so that no earlier pattern is still playing and able to
        // hold this one back.
        Device d;
        d.haptics->Play(preset);
        ASSERT_EQ(d.vibrated.size(), 1u);
        EXPECT_EQ(d.vibrated[0], HapticPatterns::Preset(preset));
    }
}

TEST(BrowserHaptics, ClipsPlayFromTheLibraryAndUnknownOnesAreIgnored) {
    Device d;
    d.haptics->PlayClip("q1");
    // Moves well past the 250 ms of q1, so the silence that follows comes from the unknown names
    // and not from a pattern still playing.
    d.now += 1000.0;
    d.haptics->PlayClip("q2");
    d.haptics->PlayClip("");
    ASSERT_EQ(d.vibrated.size(), 1u);
    EXPECT_EQ(d.vibrated[0], (VibrationPattern{100, 50, 100}));
}

TEST(BrowserHaptics, AWeakerRequestWaitsOutAStrongerPatternStillPlaying) {
    const VibrationPattern& failure = HapticPatterns::Preset(HapticPreset::Failure);
    const VibrationPattern& light = HapticPatterns::Preset(HapticPreset::LightImpact);
    const VibrationPattern& heavy = HapticPatterns::Preset(HapticPreset::HeavyImpact);
    // Pauses count towards the length too, since the pattern is not over until its last step.
    double failureLength = 0;
    for (int step : failure)
        failureLength += step;

    Device d;
    d.haptics->Play(HapticPreset::Failure);
    d.haptics->Play(HapticPreset::LightImpact); // same frame: dropped
    d.now += failureLength - 1.0;
    d.haptics->Play(HapticPreset::LightImpact); // still playing: dropped
    // Now exactly at the end, which already counts as over; 1 ms earlier the same request was
    // dropped.
    d.now += 1.0;
    d.haptics->Play(HapticPreset::LightImpact); // over: plays
    d.haptics->Play(HapticPreset::LightImpact); // as strong: takes over
    d.haptics->Play(HapticPreset::HeavyImpact); // stronger: takes over
    // The clock has not moved since the heavy impact, so this one plays only because it ranks at
    // least as strong.
    d.haptics->Play(HapticPreset::Failure);
    EXPECT_EQ(d.vibrated, (std::vector<VibrationPattern>{failure, light, light, heavy, failure}));

    // Clips follow the same rule: a strong authored clip is not cut by a tick.
    Device c;
    c.haptics->PlayClip("q1");
    c.haptics->PlayClip("tick");
    // 100 + 50 + 100 = 250, the exact end of q1.
    c.now += 250.0;
    c.haptics->PlayClip("tick");
    EXPECT_EQ(c.vibrated, (std::vector<VibrationPattern>{{100, 50, 100}, {5}}));
}

TEST(BrowserHaptics, WithoutADeviceItStaysSilent) {
    // With no vibrate function, all that is checked is that both calls return normally.
    BrowserHaptics silent(nullptr);
    silent.Play(HapticPreset::Success);
    silent.PlayClip("q1");
#ifndef __EMSCRIPTEN__
    EXPECT_FALSE(BrowserHaptics::DeviceVibrate()); // only a page can vibrate
#endif
}

TEST(BrowserHaptics, ThePlayersOffSettingSilencesItInTheFacility) {
    MemoryStore store;
    std::vector<VibrationPattern> vibrated;
    HapticsFacility facility(
        std::make_unique<BrowserHaptics>([&](const VibrationPattern& p) { vibrated.push_back(p); }), store);
    facility.SetEnabled(false);
    facility.Play(HapticPreset::Success);
    // The request made while off is not kept for later: after switching on, only the new one
    // vibrates.
    EXPECT_TRUE(vibrated.empty());
    facility.SetEnabled(true);
    facility.Play(HapticPreset::Success);
    EXPECT_EQ(vibrated.size(), 1u);
}

} // namespace
