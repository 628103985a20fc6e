#pragma once
#include "platform/core/Math.h"

namespace platform {

// An axis-aligned rectangle given by its two corners. A rectangle whose max lies below or left of
// its min has no area and contains nothing.
struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    static Rect FromMinSize(Vec2 minCorner, Vec2 size) { return {minCorner, minCorner + size}; }

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool IsEmpty() const { return !(max.x > min.x && max.y > min.y); }
    // Edges count as inside; a rectangle without area contains nothing.
    bool Contains(Vec2 p) const {
        return !IsEmpty() && p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

} // namespace platform
