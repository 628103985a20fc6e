/*
 * Decides which points of an image's rectangle are drawn, from one fill amount held between 0 and
 * 1. IsFilledAt answers straight fills itself and hands radial ones to IsRadiallyFilledAt.
 */
#include "platform/ui/Image.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <cmath>
#include <fmt/format.h>

namespace platform {

void Image::SetFillAmount(float amount) {
    // A stored NaN would fail each comparison in the fill tests, leaving a filled image with no
    // part drawn.
    if (std::isnan(amount)) {
        GetWorld().GetLog().Warning(fmt::format("Image on '{}': fill amount is not a number; kept {}",
                                                GetGameObject().name, _fillAmount));
        return;
    }
    _fillAmount = math::Clamp01(amount);
}

bool Image::IsFilledAt(Vec2 uv) const {
    if (type == ImageType::Simple) return true;
    switch (fillMethod) {
    case FillMethod::Horizontal:
        return fillOrigin == FillOrigin::Right ? uv.x >= 1.0f - _fillAmount : uv.x <= _fillAmount;
    case FillMethod::Vertical:
        return fillOrigin == FillOrigin::Top ? uv.y >= 1.0f - _fillAmount : uv.y <= _fillAmount;
    case FillMethod::Radial360:
        return IsRadiallyFilledAt(uv);
    }
    return true;
}

bool Image::IsRadiallyFilledAt(Vec2 uv) const {
    // Full and empty are settled before the angle: at 0 the final test would still accept points
    // on the start ray.
    if (_fillAmount >= 1.0f) return true;
    if (_fillAmount <= 0.0f) return false;
    // Angle of the point about the centre, counter-clockwise from +x, then measured from the start
    // side in the direction of the fill.
    const Vec2 d = uv - Vec2(0.5f);
    const float angle = std::atan2(d.y, d.x) * math::RAD2DEG;
    float start = 0.0f;
    switch (fillOrigin) {
    case FillOrigin::Right:
        start = 0.0f;
        break;
    case FillOrigin::Top:
        start = 90.0f;
        break;
    case FillOrigin::Left:
        start = 180.0f;
        break;
    case FillOrigin::Bottom:
        start = 270.0f;
        break;
    }
    // Clockwise from Top at 0.25, a point on the right has angle 0 and swept 90, so it is filled;
    // one on the left gives 90 - 180 = -90, wrapped to 270, and is not.
    const float swept = math::WrapDegrees360(fillClockwise ? start - angle : angle - start);
    return swept <= _fillAmount * 360.0f;
}

} // namespace platform
