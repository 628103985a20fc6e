/*
 * Checks tweens that drive UI components, an anchored position and a slider value, and is compiled
 * only where both UI headers exist.
 */
#if __has_include("platform/ui/RectTransform.h") && __has_include("platform/ui/Slider.h")
#include "TweenFixture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

using namespace platform;
using platform::testing::TweenTest;

namespace {

TEST_F(TweenTest, AnchoredPositionTweensMoveOneCoordinateEach) {
    RectTransform& popup = world.CreateObject("popup").AddComponent<RectTransform>();
    world.AwakePending();
    popup.SetAnchoredPosition({100, 40});
    int done = 0;
    tweens.AnchoredPositionX(popup, -22, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        ++done;
        // Started from the first tween's completion, so x must already rest at -22 while y runs.
        tweens.AnchoredPositionY(popup, -476, 0.5f).OnComplete([&] { ++done; });
    });
    Run(0.25f);
    // Halfway from 100 to -22 is 39, while y keeps its 40.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(popup.AnchoredPosition(), Vec2(39, 40), 1e-4f)));
    Run(0.25f);
    EXPECT_EQ(popup.AnchoredPosition(), Vec2(-22, 40));
    Run(0.5f);
    EXPECT_EQ(popup.AnchoredPosition(), Vec2(-22, -476));
    EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, SliderValueTweenEndsOnItsTargetThroughTheSlidersClamp) {
    Slider& slider = world.CreateObject("slider").AddComponent<Slider>();
    world.AwakePending();
    slider.SetRange(0, 100);
    slider.SetValue(20);
    tweens.SliderValue(slider, 30, 1.2f).SetEase(Ease::InSine);
    Run(0.625f, 0.0625f);
    EXPECT_NEAR(slider.Value(), 20 + 10 * EaseValue(Ease::InSine, 0.625f / 1.2f), 1e-4f);
    // Brings the total to 1.25 s, past the 1.2 s duration, so the value must land on 30 exactly.
    Run(0.625f, 0.0625f);
    EXPECT_EQ(slider.Value(), 30.0f);

    // The target lies beyond the range of 0 to 100, so the slider stops at 100.
    tweens.SliderValue(slider, 130, 0.5f);
    Run(0.5f);
    EXPECT_EQ(slider.Value(), 100.0f);
}

} // namespace
#endif
