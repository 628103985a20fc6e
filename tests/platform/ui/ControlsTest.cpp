/*
 * Checks how sliders and filled images turn the numbers they are given into a stored value and a
 * filled part. Slider cases set a range, then a value, and compare both the clamped value and its
 * 0..1 position, which also drives the anchor of a fill rectangle. Image cases set a fill amount
 * and then ask whether given points are filled. Out-of-range and infinite input is clamped to the
 * nearest end, while NaN is refused with a log entry and leaves the earlier state in place.
 */
#include "platform/ui/Slider.h"
#include "tests/platform/ui/UiFixture.h"

#include <limits>
#include <ostream>

using namespace uitest;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// The first four numbers and flags are input, with set being what is passed to SetValue; value and
// normalized are what must be read back.
struct SliderCase {
    const char* name;
    float min;
    float max;
    bool wholeNumbers;
    float set;
    float value;
    float normalized;
    friend void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }
};

class SliderValue : public UiTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderValue, IsClampedToItsRange) {
    const SliderCase& c = GetParam();
    Slider& slider = world.CreateObject("Progress").AddComponent<Slider>();
    // Range and rounding are in place before the value arrives, so SetValue itself has to apply
    // both.
    slider.SetRange(c.min, c.max);
    slider.SetWholeNumbers(c.wholeNumbers);
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.Value(), c.value);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), c.normalized);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderValue,
                         ::testing::Values(SliderCase{"Inside", 0, 100, false, 42.5f, 42.5f, 0.425f},
                                           SliderCase{"AboveMax", 0, 100, false, 120, 100, 1},
                                           SliderCase{"BelowMin", 0, 100, false, -5, 0, 0},
                                           SliderCase{"Infinite", 0, 100, false, INF, 100, 1},
                                           SliderCase{"ReversedInside", 100, 0, false, 25, 25, 0.75f},
                                           SliderCase{"ReversedAbove", 100, 0, false, 150, 100, 0},
                                           SliderCase{"ReversedBelow", 100, 0, false, -1, 0, 1},
                                           SliderCase{"EmptyRange", 5, 5, false, 7, 5, 0},
                                           SliderCase{"WholeRounds", 0, 100, true, 42.6f, 43, 0.43f},
                                           SliderCase{"WholeStaysInsideFractionalBounds", 0.5f, 10.4f, true,
                                                      10.3f, 10, 9.5f / 9.9f},
                                           SliderCase{"WholeWithNoWholeNumberInRange", 0.2f, 0.4f, true, 1,
                                                      0.4f, 1}),
                         [](const ::testing::TestParamInfo<SliderCase>& info) { return info.param.name; });

TEST_F(UiTest, SliderReclampsWhenItsRangeChangesAndRefusesNaN) {
    GameObject& object = world.CreateObject("Progress");
    object.AddComponent<RectTransform>().sizeDelta = {400, 40};
    GameObject& fill = world.CreateObject("Fill", &object.GetTransform());
    RectTransform& fillRect = fill.AddComponent<RectTransform>();
    // With the lower anchor at 0, the x of the upper anchor is the filled fraction of the parent's
    // width: 80 of 0..100 gives 0.8.
    fillRect.anchorMin = {0, 0};
    Slider& slider = object.AddComponent<Slider>();
    slider.fillRect = &fillRect;
    slider.SetRange(0, 100);
    slider.SetValue(80);
    EXPECT_FLOAT_EQ(fillRect.anchorMax.Get().x, 0.8f);

    // The stored 80 no longer fits and drops to 50, which is now the full range, so the fill must
    // move to 1 without another SetValue.
    slider.SetRange(0, 50);
    EXPECT_FLOAT_EQ(slider.Value(), 50);
    EXPECT_FLOAT_EQ(fillRect.anchorMax.Get().x, 1.0f);

    slider.SetValue(NaN);
    // One NaN bound refuses the whole call: the valid 10 must not be taken either, so the maximum
    // stays 50.
    slider.SetRange(NaN, 10);
    EXPECT_FLOAT_EQ(slider.Value(), 50);
    EXPECT_FLOAT_EQ(slider.MinValue(), 0);
    EXPECT_FLOAT_EQ(slider.MaxValue(), 50);
    const auto lines = world.GetLog().TakeLines();
    // One line for each of the two refused calls, and none for the valid ones before. ASSERT stops
    // the test here if the count is wrong, so that lines[0] is not read from an empty list.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].text.find("Slider on 'Progress'"), std::string::npos) << lines[0].text;
}

class FillAmount : public UiTest, public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(FillAmount, IsClampedToZeroToOne) {
    GameObject& object = world.CreateObject("Donut");
    object.AddComponent<RectTransform>();
    Image& image = object.AddComponent<Image>();
    image.SetFillAmount(GetParam().first);
    EXPECT_FLOAT_EQ(image.FillAmount(), GetParam().second);
}

// The first of each pair is set and the second read back. The infinities are ordered, so they
// clamp to an end like other large values; NaN has no nearest end and has its own test below.
INSTANTIATE_TEST_SUITE_P(Amounts, FillAmount,
                         ::testing::Values(std::pair{0.3f, 0.3f}, std::pair{-0.5f, 0.0f},
                                           std::pair{1.5f, 1.0f}, std::pair{INF, 1.0f}, std::pair{-INF, 0.0f},
                                           std::pair{0.0f, 0.0f}));

TEST_F(UiTest, FillAmountRefusesNaN) {
    GameObject& object = world.CreateObject("Donut");
    object.AddComponent<RectTransform>();
    Image& image = object.AddComponent<Image>();
    image.SetFillAmount(0.4f);
    image.SetFillAmount(NaN);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.4f);
    EXPECT_TRUE(world.GetLog().HasWarnings());
}

// The progress donut: a radial fill from the top, clockwise. Points are given in 0..1 of the rect.
TEST_F(UiTest, RadialFillCoversTheSweptPart) {
    GameObject& object = world.CreateObject("Donut");
    object.AddComponent<RectTransform>();
    Image& donut = object.AddComponent<Image>();
    donut.type = ImageType::Filled;
    donut.fillMethod = FillMethod::Radial360;
    donut.fillOrigin = FillOrigin::Top;
    // Each point is the middle of a quarter. Clockwise from the top they lie at 45, 135, 225 and
    // 315 degrees, or 0.125, 0.375, 0.625 and 0.875 of the turn. An amount of 0.3 therefore
    // reaches the first alone, and 0.7 the first three.
    const Vec2 topRight{0.75f, 0.75f}, bottomRight{0.75f, 0.25f}, bottomLeft{0.25f, 0.25f},
        topLeft{0.25f, 0.75f};

    donut.SetFillAmount(0.3f);
    EXPECT_TRUE(donut.IsFilledAt(topRight));
    EXPECT_FALSE(donut.IsFilledAt(bottomRight));
    EXPECT_FALSE(donut.IsFilledAt(topLeft));

    donut.SetFillAmount(0.7f);
    EXPECT_TRUE(donut.IsFilledAt(bottomRight));
    EXPECT_TRUE(donut.IsFilledAt(bottomLeft));
    EXPECT_FALSE(donut.IsFilledAt(topLeft));

    // Counted the other way round, the top left comes first at 0.125 and the top right last at
    // 0.875, so 0.3 now fills the opposite side.
    donut.fillClockwise = false;
    donut.SetFillAmount(0.3f);
    EXPECT_TRUE(donut.IsFilledAt(topLeft));
    EXPECT_FALSE(donut.IsFilledAt(topRight));

    donut.SetFillAmount(0.0f);
    EXPECT_FALSE(donut.IsFilledAt(topLeft));
    donut.SetFillAmount(1.0f);
    EXPECT_TRUE(donut.IsFilledAt(topRight));

    donut.type = ImageType::Simple;
    donut.SetFillAmount(0.0f);
    EXPECT_TRUE(donut.IsFilledAt(topRight)) << "a simple image ignores the fill";
}

TEST_F(UiTest, LinearFillStartsAtItsOrigin) {
    GameObject& object = world.CreateObject("Bar");
    object.AddComponent<RectTransform>();
    Image& bar = object.AddComponent<Image>();
    // Method and origin are left at their defaults, which the next checks expect to fill from the
    // left: x = 0.2 is inside 0.3 and x = 0.4 is not.
    bar.type = ImageType::Filled;
    bar.SetFillAmount(0.3f);
    EXPECT_TRUE(bar.IsFilledAt({0.2f, 0.5f}));
    EXPECT_FALSE(bar.IsFilledAt({0.4f, 0.5f}));
    // Distance now counts from the right edge: 0.8 is 0.2 away and filled, 0.6 is 0.4 away and
    // not.
    bar.fillOrigin = FillOrigin::Right;
    EXPECT_TRUE(bar.IsFilledAt({0.8f, 0.5f}));
    EXPECT_FALSE(bar.IsFilledAt({0.6f, 0.5f}));
    bar.fillMethod = FillMethod::Vertical;
    // The vertical fill must look at y alone, so the points have x values that would give the
    // opposite answers if x were still used from the left.
    bar.fillOrigin = FillOrigin::Bottom;
    EXPECT_TRUE(bar.IsFilledAt({0.9f, 0.1f}));
    EXPECT_FALSE(bar.IsFilledAt({0.1f, 0.9f}));
}

} // namespace
