#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// Easing curves: each maps the linear progress t in [0, 1] to the eased progress. Every curve is 0 at
// t = 0 and 1 at t = 1; Back and Elastic overshoot in between.
enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

constexpr int EASE_COUNT = static_cast<int>(Ease::InOutBounce) + 1;
// The easing of every tween that names none.
constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// The eased progress of t; t is clamped to [0, 1], so both ends are exact.
float EaseValue(Ease ease, float t);

// out[i] = EaseValue(ease, in[i]) for inputs already in [0, 1]; the polynomial curves run as one
// tight loop the compiler can vectorise. in and out must not overlap.
void EaseBatch(Ease ease, const float* in, float* out, size_t count);

} // namespace platform
