/*
 * Runs one frame on a fresh clock per case and checks the delta, the total time and the frame
 * count.
 */
#include "platform/core/Time.h"

#include <gtest/gtest.h>
#include <limits>

using namespace platform;

namespace {

struct TimeCase {
    double dt;
    float scale;
    float expectedDelta;
};

class FrameTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(FrameTime, CapsThenScales) {
    Time t;
    t.timeScale = GetParam().scale;
    t.BeginFrame(GetParam().dt);
    EXPECT_FLOAT_EQ(t.deltaTime, GetParam().expectedDelta);
    // The clock must add the float delta: the double 1/60 differs from it by more than this
    // comparison allows.
    EXPECT_DOUBLE_EQ(t.time, static_cast<double>(GetParam().expectedDelta));
    EXPECT_EQ(t.frameCount, 1u);
}

// The cap comes before the scale: 1 s at half speed gives 1/3 * 0.5 = 1/6, where scaling first
// would give 1/3. Infinity gives 0, not the cap.
INSTANTIATE_TEST_SUITE_P(Cases, FrameTime,
                         ::testing::Values(TimeCase{1.0 / 60.0, 1.0f, 1.0f / 60.0f},
                                           TimeCase{1.0, 1.0f, 1.0f / 3.0f}, TimeCase{1.0, 0.5f, 1.0f / 6.0f},
                                           TimeCase{0.1, 0.0f, 0.0f}, TimeCase{-1.0, 1.0f, 0.0f},
                                           TimeCase{std::numeric_limits<double>::quiet_NaN(), 1.0f, 0.0f},
                                           TimeCase{std::numeric_limits<double>::infinity(), 1.0f, 0.0f},
                                           TimeCase{0.1, std::numeric_limits<float>::quiet_NaN(), 0.0f}));

} // namespace
