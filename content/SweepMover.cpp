/*
 * Sets the object's local x from game time alone, with no accumulated state.
 */
#include "content/SweepMover.h"

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <cmath>

namespace content {

float SweepMover::XAt(double time) const {
    // Avoids dividing by zero; a NaN period also lands here.
    if (!(period > 0.0f)) return centerX;
    // Wrapped to one period so that a long session keeps its precision.
    const double cycles = time / static_cast<double>(period) + static_cast<double>(phase);
    const double t = cycles - std::floor(cycles);
    // With period 2 and phase 0, time 0.5 gives t = 0.25, the full sweep to +x.
    return centerX + sweep * static_cast<float>(std::sin(2.0 * static_cast<double>(platform::math::PI) * t));
}

void SweepMover::OnStart() {
    Update();
}

void SweepMover::Update() {
    platform::Transform& t = GetTransform();
    platform::Vec3 p = t.LocalPosition();
    p.x = XAt(GetWorld().GetTime().time);
    t.SetLocalPosition(p);
}

} // namespace content
