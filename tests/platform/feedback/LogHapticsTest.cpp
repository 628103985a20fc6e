/*
 * Checks that the logging back end writes one Info line for each request, in call order, with the
 * preset's name or the clip's.
 */
#include "platform/feedback/LogHaptics.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(LogHaptics, WritesOneInformationLinePerPresetOrClip) {
    Log log;
    log.SetEcho(false);
    LogHaptics haptics(log);
    haptics.Play(HapticPreset::MediumImpact);
    haptics.PlayClip("q12");
    haptics.Play(HapticPreset::LightImpact);
    // The repeat is deliberate: equal requests in a row must not be merged into one line.
    haptics.Play(HapticPreset::LightImpact);

    const std::vector<std::string> expected = {"haptics: MediumImpact", "haptics: clip q12",
                                               "haptics: LightImpact", "haptics: LightImpact"};
    // Stops the test on a wrong count, so the loop can't index past the lines.
    ASSERT_EQ(log.Lines().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.Lines()[i].level, LogLevel::Info);
        EXPECT_EQ(log.Lines()[i].text, expected[i]);
    }
}

} // namespace
