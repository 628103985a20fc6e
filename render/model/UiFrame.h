#pragma once
#include "platform/core/Math.h"

#include <vector>

namespace render {

// What a UI fragment is: a sprite shape or a glyph of the font atlas.
enum class UiShape : int { Rect = 0, Rounded = 1, Circle = 2, Ring = 3, Glyph = 4 };

// One corner of a UI quad. Four in a row make a quad (bottom-left, top-left, top-right,
// bottom-right).
struct UiVertex {
    platform::Vec3 position{0.0f}; // screen pixels (screen canvases) or world units
    platform::Vec2 uv{0.0f};       // 0..1 over the rectangle, or the atlas point of a glyph
    platform::Vec4 color{1.0f};
    platform::Vec4 shape{0.0f}; // UiShape, corner radius or outline, rectangle width, height (local units)
    platform::Vec4 fill{
        -1.0f, 1.0f, 0.0f,
        1.0f}; // method (-1 none, 0 horizontal, 1 vertical, 2 radial), amount, origin, clockwise
};

// The UI of one frame, bottom first: world-space canvases are drawn into the scene, screen-space
// ones over it.
struct UiFrame {
    std::vector<UiVertex> world;
    std::vector<UiVertex> screen;
    int glyphs = 0;
    int images = 0;

    void Clear() {
        world.clear();
        screen.clear();
        glyphs = images = 0;
    }
    size_t QuadCount() const { return (world.size() + screen.size()) / 4; }
};

} // namespace render
