// The UI tweens: anchored positions and slider values, written through the UI types' own setters.
#include "platform/tween/TweenManager.h"

#if __has_include("platform/ui/RectTransform.h")
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

// The downcast is unchecked. It holds because ANCHORED_X and ANCHORED_Y are passed to
// StartProperty only with a RectTransform as the target.
float AnchoredX(Component& c) {
    return static_cast<RectTransform&>(c).AnchoredPosition().x;
}
float AnchoredY(Component& c) {
    return static_cast<RectTransform&>(c).AnchoredPosition().y;
}
void SetAnchoredX(Component& c, float x) {
    auto& rect = static_cast<RectTransform&>(c);
    // The other axis is read at the moment of writing, not remembered from the start, so an x and
    // a y tween can run on one element together: at (10, 20), writing x = 15 gives (15, 20).
    rect.SetAnchoredPosition(Vec2(x, rect.AnchoredPosition().y));
}
void SetAnchoredY(Component& c, float y) {
    auto& rect = static_cast<RectTransform&>(c);
    rect.SetAnchoredPosition(Vec2(rect.AnchoredPosition().x, y));
}

constexpr FloatProperty ANCHORED_X{AnchoredX, SetAnchoredX};
constexpr FloatProperty ANCHORED_Y{AnchoredY, SetAnchoredY};

} // namespace

Tween TweenManager::AnchoredPositionX(RectTransform& target, float x, float duration) {
    return StartProperty(target, ANCHORED_X, x, duration);
}

Tween TweenManager::AnchoredPositionY(RectTransform& target, float y, float duration) {
    return StartProperty(target, ANCHORED_Y, y, duration);
}

} // namespace platform
#endif

#if __has_include("platform/ui/Slider.h")
#include "platform/ui/Slider.h"

namespace platform {
namespace {

float SliderGet(Component& c) {
    return static_cast<Slider&>(c).Value();
}
// Tweened values go through SetValue like any other, so whatever it does with a value applies at
// every step. SLIDER_VALUE is paired only with a Slider, which makes the cast valid.
void SliderSet(Component& c, float value) {
    static_cast<Slider&>(c).SetValue(value);
}

constexpr FloatProperty SLIDER_VALUE{SliderGet, SliderSet};

} // namespace

Tween TweenManager::SliderValue(Slider& target, float value, float duration) {
    return StartProperty(target, SLIDER_VALUE, value, duration);
}

} // namespace platform
#endif
