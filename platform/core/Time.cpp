/*
 * Advances the scaled and unscaled clocks by one frame.
 */
#include "platform/core/Time.h"

#include <cmath>

namespace platform {

void Time::BeginFrame(double dt) {
    if (!std::isfinite(dt) || dt < 0.0) dt = 0.0;
    if (dt > MAX_DELTA_TIME) dt = MAX_DELTA_TIME;
    float scale = timeScale;
    if (!std::isfinite(scale) || scale < 0.0f) scale = 0.0f;
    unscaledDeltaTime = static_cast<float>(dt);
    // A dt of 0.5 at timeScale 0.5 is capped to 1/3 first, giving about 0.167.
    deltaTime = static_cast<float>(dt) * scale;
    time += static_cast<double>(deltaTime);
    unscaledTime += dt;
    ++frameCount;
}

} // namespace platform
