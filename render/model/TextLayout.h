#pragma once
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace render {

class FontAtlas;

// A glyph placed in a text's rectangle (local units, y up) with its atlas corners.
struct GlyphQuad {
    platform::Vec2 min{0.0f};
    platform::Vec2 max{0.0f};
    platform::Vec2 uvMin{0.0f};
    platform::Vec2 uvMax{0.0f};
};

// Lays a label out in its rectangle: lines break at '\n' and wrap at spaces when wider than the
// rectangle (a single word wider than it stays whole); the block is aligned as the label says and
// may overflow the rectangle, as labels do, unless it is to shrink to fit: then a block wider or
// taller than the rectangle is drawn at the size that fits (and wrapped again at that size).
class TextLayout {
public:
    // Appends the glyphs of one label to `out`. Keeps its line list between calls, so that a steady
    // frame allocates nothing.
    void Lay(const FontAtlas& font, std::string_view text, float fontSize, platform::TextAlignment alignment,
             const platform::Rect& rect, std::vector<GlyphQuad>& out, bool shrinkToFit = false);

    // Next codepoint of UTF-8 text from `at`, which it advances; a broken sequence reads as U+FFFD.
    static uint32_t NextCodepoint(std::string_view text, size_t& at);

    struct Line {
        size_t begin, end; // byte range
        float width;       // em units
    };

private:
    void WrapAll(const FontAtlas& font, std::string_view text, float fontSize, float rectWidth);

    std::vector<Line> _lines;
};

} // namespace render
