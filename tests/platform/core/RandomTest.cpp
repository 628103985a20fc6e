/*
 * Draws long runs from fixed seeds and checks repeatability, the bounds of the integer and float
 * ranges, and the spread of points in a ball. Fixed seeds make a failure repeatable.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>
#include <set>

using namespace platform;

namespace {

TEST(Random, SameSeedSameDraws) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        // A single equal draw between the two seeds is allowed; only 100 equal draws in a row
        // would fail.
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangeExcludesTheUpperBound) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int v = r.Range(-70, 70);
        ASSERT_GE(v, -70);
        ASSERT_LT(v, 70);
        seen.insert(v);
    }
    // The range holds 70 - (-70) = 140 values, each expected about 143 times in 20000 draws.
    EXPECT_EQ(seen.size(), 140u); // every value is reachable
    // An empty or reversed range gives its lower bound.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 3), 5);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    Random r(3);
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = r.Range(0.7f, 1.0f);
        ASSERT_GE(v, 0.7f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // About 67 of the 200000 draws should fall within 0.0001 of each end.
    EXPECT_LT(lo, 0.7001f);
    EXPECT_GT(hi, 0.9999f);
}

TEST(Random, InsideUnitSphereFillsTheBall) {
    Random r(11);
    int inner = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const Vec3 p = r.InsideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        if (glm::length(p) <= 0.5f) ++inner;
    }
    // Uniform in volume: an eighth of the points lie within half the radius.
    EXPECT_NEAR(static_cast<double>(inner) / n, 0.125, 0.015);
}

} // namespace
