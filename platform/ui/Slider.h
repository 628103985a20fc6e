#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {

class RectTransform;

// A value within a range, shown as a bar. The value is always clamped to the range. A range given
// with min above max runs the other way: the value still lies between the two, and the bar is
// empty at min and full at max. With whole numbers on, values are rounded to the nearest integer.
// The bar is display-only: the pointer does not drag it.
class Slider final : public Component {
public:
    // Optional: a child rectangle whose right anchor follows the normalised value, so that a fill
    // stretched between its anchors shows the bar.
    Ref<RectTransform> fillRect;

    float Value() const { return _value; }
    // NaN is refused with a warning and the value stays.
    void SetValue(float value);

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    // Re-clamps the value; NaN bounds are refused with a warning.
    void SetRange(float minValue, float maxValue);

    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool wholeNumbers);

    // 0 at min, 1 at max; 0 when the range is empty.
    float NormalizedValue() const;

private:
    float Constrain(float value) const;
    void Apply(float value);

    float _min = 0.0f;
    float _max = 1.0f;
    float _value = 0.0f;
    bool _wholeNumbers = false;
};

} // namespace platform
