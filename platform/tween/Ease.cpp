/*
 * Turns linear progress into eased progress, one value at a time through EaseValue or a whole
 * array through EaseBatch. EaseValue settles both ends itself and hands only 0 < t < 1 to
 * Unclamped, which picks the formula. Many families write out just their "in" curve and get the
 * others from Out and InOut, so a change to that one function changes its mirrors too. EaseBatch
 * runs some curves in direct loops without the end tests and sends the others through EaseValue.
 * Nothing here keeps state between calls.
 */
#include "platform/tween/Ease.h"

#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float HALF_PI = math::PI * 0.5f;
// With this factor InBack dips to about -0.1, near t = 0.42, before it climbs to 1.
constexpr float BACK = 1.70158f;
// InOutBack halves its curve, which would halve the dip as well; the larger factor, about 2.595,
// brings it back to about -0.1.
constexpr float BACK_IN_OUT = BACK * 1.525f;
// Radians per unit of 10t, so one full swing of the in and out curves takes 0.3 of t. The in-out
// curve works in 20t and swings once per 0.225.
constexpr float ELASTIC = 2.0f * math::PI / 3.0f;
constexpr float ELASTIC_IN_OUT = 2.0f * math::PI / 4.5f;

// Mirrors of an "in" curve: out(t) = 1 - in(1 - t); inOut runs in on the first half, out on the second.
template <class In>
float Out(float t, In in) {
    return 1.0f - in(1.0f - t);
}
template <class In>
float InOut(float t, In in) {
    // The halves meet at 0.5 as long as in(1) is 1. With Quad, t = 0.75 gives 1 - 0.5 * 0.25 =
    // 0.875.
    return t < 0.5f ? 0.5f * in(2.0f * t) : 1.0f - 0.5f * in(2.0f - 2.0f * t);
}

float Quad(float t) {
    return t * t;
}
// Written as t (2 - t) so that the batch loop below and single values agree to the last bit.
float OutQuad(float t) {
    return t * (2.0f - t);
}
float Cubic(float t) {
    return t * t * t;
}
float Quart(float t) {
    return (t * t) * (t * t);
}
float Quint(float t) {
    return (t * t) * (t * t) * t;
}
float Circ(float t) {
    // The floor of 0 keeps a t slightly above 1 from giving the square root a negative number, and
    // so NaN.
    return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
}
float InBack(float t) {
    return t * t * ((BACK + 1.0f) * t - BACK);
}

float InExpo(float t) {
    // The power alone gives 2^-10, about 0.001, at t = 0, so the start is set by hand; OutExpo has
    // the same gap at its end.
    return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
}
float OutExpo(float t) {
    return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
}
float InOutExpo(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
}

float InOutBack(float t) {
    const float k = BACK_IN_OUT;
    if (t < 0.5f) {
        const float a = 2.0f * t;
        return 0.5f * a * a * ((k + 1.0f) * a - k);
    }
    // Here a runs from -1 to 0: at the middle the bracket is -1 + 2, giving 0.5 like the first
    // half, and at the end only the 2 is left, giving 1.
    const float a = 2.0f * t - 2.0f;
    return 0.5f * (a * a * ((k + 1.0f) * a + k) + 2.0f);
}

float InElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The power grows the swings towards the end; the 10.75 puts the sine at -1 when t = 1, so the
    // curve arrives at 1.
    return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * ELASTIC);
}
float OutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * ELASTIC) + 1.0f;
}
float InOutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // At t = 0.5 this sine is -1 and both powers below are 1, so the two branches meet at 0.5.
    const float s = std::sin((20.0f * t - 11.125f) * ELASTIC_IN_OUT);
    return t < 0.5f ? -0.5f * std::exp2(20.0f * t - 10.0f) * s
                    : 0.5f * std::exp2(10.0f - 20.0f * t) * s + 1.0f;
}

float OutBounce(float t) {
    // N is D squared, so the first arc reaches 1 exactly at t = 1/D. Each later arc is the same
    // parabola moved to its own centre and raised so that it touches 1 at both edges: at t = 2/D
    // the second gives 0.25 + 0.75.
    constexpr float N = 7.5625f;
    constexpr float D = 2.75f;
    if (t < 1.0f / D) return N * t * t;
    if (t < 2.0f / D) {
        t -= 1.5f / D;
        return N * t * t + 0.75f;
    }
    if (t < 2.5f / D) {
        t -= 2.25f / D;
        return N * t * t + 0.9375f;
    }
    t -= 2.625f / D;
    return N * t * t + 0.984375f;
}
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

float Unclamped(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * HALF_PI);
    case Ease::OutSine:
        return std::sin(t * HALF_PI);
    case Ease::InOutSine:
        return 0.5f * (1.0f - std::cos(t * math::PI));
    case Ease::InQuad:
        return Quad(t);
    case Ease::OutQuad:
        return OutQuad(t);
    case Ease::InOutQuad:
        return InOut(t, Quad);
    case Ease::InCubic:
        return Cubic(t);
    case Ease::OutCubic:
        return Out(t, Cubic);
    case Ease::InOutCubic:
        return InOut(t, Cubic);
    case Ease::InQuart:
        return Quart(t);
    case Ease::OutQuart:
        return Out(t, Quart);
    case Ease::InOutQuart:
        return InOut(t, Quart);
    case Ease::InQuint:
        return Quint(t);
    case Ease::OutQuint:
        return Out(t, Quint);
    case Ease::InOutQuint:
        return InOut(t, Quint);
    case Ease::InExpo:
        return InExpo(t);
    case Ease::OutExpo:
        return OutExpo(t);
    case Ease::InOutExpo:
        return InOutExpo(t);
    case Ease::InCirc:
        return Circ(t);
    case Ease::OutCirc:
        return Out(t, Circ);
    case Ease::InOutCirc:
        return InOut(t, Circ);
    case Ease::InBack:
        return InBack(t);
    case Ease::OutBack:
        return Out(t, InBack);
    case Ease::InOutBack:
        return InOutBack(t);
    case Ease::InElastic:
        return InElastic(t);
    case Ease::OutElastic:
        return OutElastic(t);
    case Ease::InOutElastic:
        return InOutElastic(t);
    case Ease::InBounce:
        return InBounce(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return InOut(t, InBounce);
    }
    // Reached only by a value that names no enumerator, which then eases linearly.
    return t;
}

// The __restrict pointers promise that the arrays do not overlap, so the loop may read several
// inputs before it stores; easing an array in place would break that promise.
template <class F>
void Map(const float* __restrict in, float* __restrict out, size_t count, F f) {
    for (size_t i = 0; i < count; ++i)
        out[i] = f(in[i]);
}

} // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f; // also NaN
    if (t >= 1.0f) return 1.0f;
    return Unclamped(ease, t);
}

void EaseBatch(Ease ease, const float* in, float* out, size_t count) {
    // The curves that are plain polynomials get a loop of their own; the rest go one by one.
    switch (ease) {
    // The direct loops do not clamp: an input of 1.5 gives 2.25 through Quad, where EaseValue
    // gives 1.
    case Ease::Linear:
        Map(in, out, count, [](float t) { return t; });
        return;
    case Ease::InQuad:
        Map(in, out, count, Quad);
        return;
    case Ease::OutQuad:
        Map(in, out, count, OutQuad);
        return;
    case Ease::InCubic:
        Map(in, out, count, Cubic);
        return;
    case Ease::OutCubic:
        Map(in, out, count, [](float t) { return Out(t, Cubic); });
        return;
    case Ease::InQuart:
        Map(in, out, count, Quart);
        return;
    case Ease::OutQuart:
        Map(in, out, count, [](float t) { return Out(t, Quart); });
        return;
    case Ease::InBack:
        Map(in, out, count, InBack);
        return;
    case Ease::OutBack:
        Map(in, out, count, [](float t) { return Out(t, InBack); });
        return;
    default:
        // Quint and the InOut curves also come this way, and everything here gets the clamp of
        // EaseValue.
        Map(in, out, count, [ease](float t) { return EaseValue(ease, t); });
        return;
    }
}

} // namespace platform
