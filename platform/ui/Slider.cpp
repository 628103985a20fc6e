/*
 * Keeps a slider's value inside its range and the fill bar in step with it. The setters all end in
 * Apply, the one place that moves the bar, so a fillRect assigned later follows from the next such
 * call.
 */
#include "platform/ui/Slider.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace platform {

float Slider::Constrain(float value) const {
    const float lo = std::min(_min, _max);
    const float hi = std::max(_min, _max);
    float v = std::clamp(value, lo, hi);
    if (_wholeNumbers) {
        // Rounding may step past a bound that is not a whole number; a range that holds no whole
        // number keeps the clamped value.
        float r = std::round(v);
        // In 0.2..0.8 the value 0.6 rounds to 1, drops to 0, is raised to 1 again and still does
        // not fit, so 0.6 stays.
        if (r > hi) r = std::floor(hi);
        if (r < lo) r = std::ceil(lo);
        if (r >= lo && r <= hi) v = r;
    }
    return v;
}

void Slider::Apply(float value) {
    _value = Constrain(value);
    if (RectTransform* fill = fillRect.Get())
        fill->anchorMax = Vec2(NormalizedValue(), fill->anchorMax.Get().y);
}

void Slider::SetValue(float value) {
    if (std::isnan(value)) {
        GetWorld().GetLog().Warning(
            fmt::format("Slider on '{}': value is not a number; kept {}", GetGameObject().name, _value));
        return;
    }
    Apply(value);
}

void Slider::SetRange(float minValue, float maxValue) {
    if (std::isnan(minValue) || std::isnan(maxValue)) {
        GetWorld().GetLog().Warning(fmt::format("Slider on '{}': range {}..{} is not a number; kept {}..{}",
                                                GetGameObject().name, minValue, maxValue, _min, _max));
        return;
    }
    _min = minValue;
    _max = maxValue;
    // The old value may lie outside the new bounds; what is cut off here does not return when the
    // range widens.
    Apply(_value);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    _wholeNumbers = wholeNumbers;
    Apply(_value);
}

float Slider::NormalizedValue() const {
    if (_max == _min) return 0.0f;
    // A reversed range works because both differences change sign: min 10, max 0 and value 7.5
    // give -2.5 / -10 = 0.25.
    return std::clamp((_value - _min) / (_max - _min), 0.0f, 1.0f);
}

} // namespace platform
