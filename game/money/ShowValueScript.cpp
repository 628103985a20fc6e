/*
 * Moves a slider toward a stored target and mirrors its position in a donut and a percentage
 * label. AddValue raises and stores the target, then starts the tween; Update reads the slider on
 * each frame, cuts it to a whole number, shows it and stores it. Target and shown value have
 * separate keys, and OnCreate restores both without starting a tween.
 */
#include "game/money/ShowValueScript.h"

#include "platform/feedback/Haptics.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace game {

namespace {
// Toward zero, and within the integer range whatever range the slider was given.
int32_t Truncate(float v) {
    constexpr float LOW = static_cast<float>(std::numeric_limits<int32_t>::min());
    constexpr float HIGH = 2147483520.0f; // the largest float below 2^31
    // The negated comparison is also true for NaN, which therefore gives the minimum instead of
    // reaching the cast.
    if (!(v > LOW)) return std::numeric_limits<int32_t>::min();
    // The next float up is 2^31 itself, which int32_t cannot hold, so the cast would be undefined.
    if (v > HIGH) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(v));
}
} // namespace

ShowValueScript* ShowValueScript::_instance(platform::World& world) {
    return world.Instances().Get<ShowValueScript>();
}

void ShowValueScript::OnCreate() {
    platform::World& world = GetWorld();
    world.Instances().Set(this);
    platform::Store& store = world.GetStore();
    sliderValue = store.GetInt(SLIDER_VALUE_KEY, 0);
    mainSlider->SetValue(static_cast<float>(store.GetInt(VALUE_KEY, 0)));
}

void ShowValueScript::Update() {
    value = Truncate(mainSlider->Value());
    // Uses the whole number, so the donut agrees with the label: a slider at 45.9 shows 45% and
    // fills 0.45.
    donut->SetFillAmount(static_cast<float>(value) * 0.01f);
    ShowPercentage();
    GetWorld().GetStore().SetInt(VALUE_KEY, value);
}

void ShowValueScript::ShowPercentage() {
    // Made on the stack and copied into the label's own buffer, and not at all when it shows them.
    char shown[16];
    // Keeps one char back for the percent sign; the longest int32_t takes 11 characters, so the
    // conversion fits.
    auto made = std::to_chars(shown, shown + sizeof shown - 1, value);
    *made.ptr++ = '%';
    const std::string_view text(shown, static_cast<size_t>(made.ptr - shown));
    std::string& label = percentageText->text;
    if (label != text) label.assign(text);
}

void ShowValueScript::AddValue() {
    platform::World& world = GetWorld();
    world.GetHaptics().Play(platform::HapticPreset::Selection);
    // Added as unsigned, so that an overflow wraps instead of being undefined.
    sliderValue = static_cast<int32_t>(static_cast<uint32_t>(sliderValue) + STEP);
    // Stored before the animation runs, so a session that ends midway keeps the new target, while
    // VALUE_KEY holds the last position shown.
    world.GetStore().SetInt(SLIDER_VALUE_KEY, sliderValue);
    world.Tweens()
        .SliderValue(*mainSlider, static_cast<float>(sliderValue), FILL_DURATION)
        .SetEase(platform::Ease::InSine);
}

} // namespace game
