#pragma once
#include "platform/core/Math.h"

#include <string_view>

namespace render {

// The procedural motions of animators (see MotionNames.h).
class Motion {
public:
    static bool IsKnown(std::string_view motion);
    // The local transform a motion adds at a time; `phase` (seconds) keeps like objects apart.
    static platform::Mat4 At(std::string_view motion, float speed, double time, float phase);
};

} // namespace render
