#include "platform/audio/VoicePool.h"

#include <gtest/gtest.h>
#include <vector>

using namespace platform;

namespace {

constexpr size_t N = VoicePool::VOICE_COUNT;

TEST(VoicePool, FreeVoicesFirstThenTheOldest) {
    VoicePool pool;
    std::vector<size_t> voices;
    for (size_t i = 0; i < N; ++i)
        voices.push_back(pool.Take(0.0, 1.0));
    for (size_t i = 0; i < N; ++i)
        EXPECT_EQ(voices[i], i);
    EXPECT_EQ(pool.Busy(0.5), N);

    // Full: the cue started first gives way, then the next oldest.
    EXPECT_EQ(pool.Take(0.5, 1.0), 0u);
    EXPECT_EQ(pool.Take(0.5, 1.0), 1u);
    // Voice 2 onwards end at 1.0; voices 0 and 1 now end at 1.5.
    EXPECT_EQ(pool.Busy(1.0), 2u);
    // A finished voice is taken before any older one still sounding.
    EXPECT_EQ(pool.Take(1.0, 0.1), 2u);
    EXPECT_EQ(pool.Take(1.0, 0.1), 3u);
    // Everything done: the lowest free voice.
    EXPECT_EQ(pool.Take(10.0, 0.1), 0u);
}

TEST(VoicePool, AShortCueEndingFreesItsVoiceForTheNext) {
    VoicePool pool;
    for (size_t i = 0; i < N; ++i)
        pool.Take(0.0, i == 7 ? 0.05 : 2.0);
    EXPECT_EQ(pool.Busy(0.1), N - 1);
    EXPECT_EQ(pool.Take(0.1, 1.0), 7u); // not voice 0, the oldest
}

} // namespace
