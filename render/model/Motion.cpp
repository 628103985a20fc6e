/*
 * Maps a motion name and a time to a local transform, without keeping state between calls.
 */
#include "render/model/Motion.h"

#include "render/model/MotionNames.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace render {

using platform::Mat4;
using platform::Vec3;
using platform::math::DEG2RAD;
using platform::math::PI;

bool Motion::IsKnown(std::string_view motion) {
    // Must list the same names as the branches of At, or a known motion would stand still.
    return motion == motion::SPIN || motion == motion::BOB || motion == motion::WAVE ||
           motion == motion::SWING || motion == motion::PULSE;
}

Mat4 Motion::At(std::string_view motion, float speed, double time, float phase) {
    // Wrapped so that long sessions keep float precision.
    const double cycles = (time + phase) * static_cast<double>(speed);
    // Subtracting the floor works for negative times too: 2.75 gives 0.75, where the wave is at
    // its lowest, -1.
    const float t = static_cast<float>(cycles - std::floor(cycles)); // 0..1 of one cycle
    const float wave = std::sin(2.0f * PI * t);
    if (motion == motion::SPIN) {
        // Half a turn per cycle of speed 1: two cycles make a full turn.
        const double half = std::fmod(cycles, 2.0);
        // Wraps at two cycles because t would jump back after half a turn. For example, 3.5 cycles
        // leave 1.5, or 270 degrees.
        return glm::rotate(Mat4(1.0f), static_cast<float>(half) * PI, Vec3(0.0f, 1.0f, 0.0f));
    }
    if (motion == motion::BOB)
        return glm::translate(Mat4(1.0f), Vec3(0.0f, 0.15f * (0.5f + 0.5f * wave), 0.0f));
    if (motion == motion::WAVE)
        return glm::rotate(Mat4(1.0f), 20.0f * DEG2RAD * wave, Vec3(0.0f, 0.0f, 1.0f));
    if (motion == motion::SWING)
        return glm::rotate(Mat4(1.0f), 60.0f * DEG2RAD * wave, Vec3(0.0f, 0.0f, 1.0f));
    if (motion == motion::PULSE) return glm::scale(Mat4(1.0f), Vec3(1.0f + 0.08f * wave));
    // An unknown name leaves the object where it is.
    return Mat4(1.0f);
}

} // namespace render
