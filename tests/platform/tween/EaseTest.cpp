/*
 * Holds the platform's easing functions to formulas worked out here in double. Curves() pairs each
 * easing with its formula, and every test walks that table: one compares single values and the
 * exact ends, one feeds inputs outside 0 to 1, and one compares EaseBatch with EaseValue. A new
 * easing needs a row in the table, since the first test stops when the row count differs from
 * EASE_COUNT.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace platform;

namespace {

// The textbook closed forms, written independently of the library (in double).
constexpr double PI = 3.14159265358979323846;
// The cubic and square factors of the Back curves differ by one, C3 - C1 and (C2 + 1) - C2, which
// is what brings InBack to 1 at t = 1 and both halves of InOutBack to 0.5 in the middle.
constexpr double C1 = 1.70158;
constexpr double C2 = C1 * 1.525;
constexpr double C3 = C1 + 1.0;
// Sets the elastic swing: with t * 10 inside the sine, one full swing takes 0.3 of the unit range.
// C5 goes with t * 20 and gives 0.225.
constexpr double C4 = 2.0 * PI / 3.0;
constexpr double C5 = 2.0 * PI / 4.5;

double OutBounce(double t) {
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
    if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
    return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}

struct Curve {
    Ease ease;
    const char* name;
    std::function<double(double)> closedForm;
};

const std::vector<Curve>& Curves() {
    using std::pow, std::sin, std::cos, std::sqrt;
    // Built on the first call and shared by the tests, so the returned reference stays valid.
    static const std::vector<Curve> curves = {
        {Ease::Linear, "Linear", [](double t) { return t; }},
        {Ease::InSine, "InSine", [](double t) { return 1 - cos(t * PI / 2); }},
        {Ease::OutSine, "OutSine", [](double t) { return sin(t * PI / 2); }},
        {Ease::InOutSine, "InOutSine", [](double t) { return -(cos(PI * t) - 1) / 2; }},
        {Ease::InQuad, "InQuad", [](double t) { return t * t; }},
        {Ease::OutQuad, "OutQuad", [](double t) { return 1 - (1 - t) * (1 - t); }},
        {Ease::InOutQuad, "InOutQuad",
         [](double t) { return t < 0.5 ? 2 * t * t : 1 - pow(-2 * t + 2, 2) / 2; }},
        {Ease::InCubic, "InCubic", [](double t) { return pow(t, 3); }},
        {Ease::OutCubic, "OutCubic", [](double t) { return 1 - pow(1 - t, 3); }},
        {Ease::InOutCubic, "InOutCubic",
         [](double t) { return t < 0.5 ? 4 * pow(t, 3) : 1 - pow(-2 * t + 2, 3) / 2; }},
        {Ease::InQuart, "InQuart", [](double t) { return pow(t, 4); }},
        {Ease::OutQuart, "OutQuart", [](double t) { return 1 - pow(1 - t, 4); }},
        {Ease::InOutQuart, "InOutQuart",
         [](double t) { return t < 0.5 ? 8 * pow(t, 4) : 1 - pow(-2 * t + 2, 4) / 2; }},
        {Ease::InQuint, "InQuint", [](double t) { return pow(t, 5); }},
        {Ease::OutQuint, "OutQuint", [](double t) { return 1 - pow(1 - t, 5); }},
        {Ease::InOutQuint, "InOutQuint",
         [](double t) { return t < 0.5 ? 16 * pow(t, 5) : 1 - pow(-2 * t + 2, 5) / 2; }},
        {Ease::InExpo, "InExpo", [](double t) { return t == 0 ? 0 : pow(2, 10 * t - 10); }},
        {Ease::OutExpo, "OutExpo", [](double t) { return t == 1 ? 1 : 1 - pow(2, -10 * t); }},
        {Ease::InOutExpo, "InOutExpo",
         [](double t) { return t < 0.5 ? pow(2, 20 * t - 10) / 2 : (2 - pow(2, -20 * t + 10)) / 2; }},
        {Ease::InCirc, "InCirc", [](double t) { return 1 - sqrt(1 - t * t); }},
        {Ease::OutCirc, "OutCirc", [](double t) { return sqrt(1 - pow(t - 1, 2)); }},
        {Ease::InOutCirc, "InOutCirc",
         [](double t) {
             return t < 0.5 ? (1 - sqrt(1 - pow(2 * t, 2))) / 2 : (sqrt(1 - pow(-2 * t + 2, 2)) + 1) / 2;
         }},
        {Ease::InBack, "InBack", [](double t) { return C3 * t * t * t - C1 * t * t; }},
        {Ease::OutBack, "OutBack", [](double t) { return 1 + C3 * pow(t - 1, 3) + C1 * pow(t - 1, 2); }},
        {Ease::InOutBack, "InOutBack",
         [](double t) {
             return t < 0.5 ? (pow(2 * t, 2) * ((C2 + 1) * 2 * t - C2)) / 2
                            : (pow(2 * t - 2, 2) * ((C2 + 1) * (t * 2 - 2) + C2) + 2) / 2;
         }},
        {Ease::InElastic, "InElastic",
         [](double t) { return -pow(2, 10 * t - 10) * sin((t * 10 - 10.75) * C4); }},
        {Ease::OutElastic, "OutElastic",
         [](double t) { return pow(2, -10 * t) * sin((t * 10 - 0.75) * C4) + 1; }},
        {Ease::InOutElastic, "InOutElastic",
         [](double t) {
             // The offset 11.125 makes the halves meet: at t = 0.5 the sine's argument is -1.125 *
             // C5, a quarter turn back, so the sine is -1 and both branches give 0.5.
             return t < 0.5 ? -(pow(2, 20 * t - 10) * sin((20 * t - 11.125) * C5)) / 2
                            : (pow(2, -20 * t + 10) * sin((20 * t - 11.125) * C5)) / 2 + 1;
         }},
        {Ease::InBounce, "InBounce", [](double t) { return 1 - OutBounce(1 - t); }},
        {Ease::OutBounce, "OutBounce", OutBounce},
        {Ease::InOutBounce, "InOutBounce",
         [](double t) { return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2; }},
    };
    return curves;
}

const float POINTS[] = {0.05f, 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 0.97f};

TEST(EaseTest, EveryCurveMatchesItsClosedFormAndHasExactEnds) {
    ASSERT_EQ(Curves().size(), static_cast<size_t>(EASE_COUNT)) << "a curve without a closed form below";
    for (const Curve& c : Curves()) {
        SCOPED_TRACE(c.name);
        // The ends are asked for as exact numbers and not taken from the closed forms, some of
        // which miss them: InOutExpo's formula gives about 0.0005 at t = 0.
        EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
        for (float t : POINTS)
            EXPECT_NEAR(EaseValue(c.ease, t), c.closedForm(t), 1e-5) << "t = " << t;
    }
}

TEST(EaseTest, InputsOutsideTheUnitRangeAreClamped) {
    for (const Curve& c : Curves()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 2.0f), 1.0f);
        // NaN compares false with both bounds, so it needs its own check; the rule is that it
        // counts as the start.
        EXPECT_EQ(EaseValue(c.ease, std::nanf("")), 0.0f);
    }
}

// A lane with one easing eases a block at once; it must agree with the one-by-one values, or a
// tween would move differently depending on what else is running.
TEST(EaseTest, BatchAgreesWithSingleValues) {
    std::vector<float> in;
    // The 1001 inputs include both 0 and 1, so the batch path is held to the ends as well.
    for (int i = 0; i <= 1000; ++i)
        in.push_back(static_cast<float>(i) / 1000.0f);
    std::vector<float> out(in.size());
    for (const Curve& c : Curves()) {
        SCOPED_TRACE(c.name);
        EaseBatch(c.ease, in.data(), out.data(), in.size());
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_NEAR(out[i], EaseValue(c.ease, in[i]), 1e-6f) << "t = " << in[i];
    }
}

} // namespace
