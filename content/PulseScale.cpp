/*
 * Swings the object's scale about 1 along a sine of the unscaled time since it was enabled, and
 * leaves it at 1 when disabled.
 */
#include "content/PulseScale.h"

#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

#include <cmath>
#include <numbers>

namespace content {

void PulseScale::OnEnable() {
    _began = GetWorld().GetTime().unscaledTime;
}

void PulseScale::Update() {
    const double t = GetWorld().GetTime().unscaledTime - _began;
    // A period of zero or less counts as one second, which keeps the division valid.
    const double phase = 2.0 * std::numbers::pi * t / static_cast<double>(period > 0.0f ? period : 1.0f);
    GetTransform().SetLocalScale(platform::Vec3(1.0f + amount * static_cast<float>(std::sin(phase))));
}

void PulseScale::OnDisable() {
    GetTransform().SetLocalScale(platform::Vec3(1.0f));
}

} // namespace content
