#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <string>

namespace platform {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where the fill starts: Left or Right for a horizontal fill, Bottom or Top for a vertical one, and
// any side for a radial fill, whose sweep starts at the middle of that side.
enum class FillOrigin { Bottom, Right, Top, Left };

// A sprite drawn in its object's RectTransform (without one it is neither drawn nor hit), tinted by
// a colour. A filled image
// shows only the part given by its fill amount (0..1); a radial fill is the progress donut.
// Images catch the pointer while raycastTarget is set: one in front of a button (a panel, a
// backdrop) takes the press and nothing behind it gets one.
class Image final : public Component {
public:
    std::string sprite;
    Vec4 color{1.0f}; // RGBA
    bool raycastTarget = true;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;

    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1; NaN is refused with a warning and the amount stays.
    void SetFillAmount(float amount);

    // Whether a point of the rectangle, in 0..1 across and up, is drawn (always, unless filled).
    bool IsFilledAt(Vec2 uv) const;

private:
    bool IsRadiallyFilledAt(Vec2 uv) const;

    float _fillAmount = 1.0f;
};

} // namespace platform
