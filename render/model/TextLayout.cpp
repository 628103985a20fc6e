/*
 * Breaks UTF-8 text into lines and places a textured quad for each visible glyph in a rectangle.
 * Lay has WrapAll split the text at newlines and Wrap fill _lines with byte ranges and widths,
 * then decodes those ranges again to append quads to out. Widths stay in em units until they are
 * multiplied by the font size. Because _lines is a shared member, a new layout overwrites the
 * lines of the one before.
 */
#include "render/model/TextLayout.h"

#include "render/model/FontAtlas.h"

#include <algorithm>

namespace render {

using platform::TextAlignment;
using platform::Vec2;

namespace {

// The Unicode replacement character, which stands in for malformed bytes.
constexpr uint32_t REPLACEMENT = 0xFFFD;

using Line = TextLayout::Line;

float Advance(const FontAtlas& font, uint32_t c) {
    const Glyph* g = font.Find(c);
    // A character without a glyph takes no room, in step with Lay, which skips it without moving
    // the pen.
    return g != nullptr ? g->advance : 0.0f;
}

// Width in em units of a byte range.
float Width(const FontAtlas& font, std::string_view text, size_t begin, size_t end) {
    float w = 0.0f;
    // There is no increment because NextCodepoint moves the position itself.
    for (size_t at = begin; at < end;)
        w += Advance(font, TextLayout::NextCodepoint(text, at));
    return w;
}

// Splits one paragraph (no '\n') into lines no wider than maxWidth, breaking at spaces.
void Wrap(const FontAtlas& font, std::string_view text, size_t begin, size_t end, float maxWidth,
          std::vector<Line>& lines) {
    size_t lineBegin = begin;
    size_t lastSpace = std::string_view::npos;
    float width = 0.0f;
    for (size_t at = begin; at < end;) {
        const size_t here = at;
        const uint32_t c = TextLayout::NextCodepoint(text, at);
        const float advance = Advance(font, c);
        if (c == ' ') lastSpace = here;
        // Breaks only at a space past the line's start, so a single long word runs over the width.
        // A space never forces a break itself. With advances of 1 and a width of 4, "aa bb" breaks
        // at the second b into "aa" and "bb".
        if (width + advance > maxWidth && lastSpace != std::string_view::npos && lastSpace > lineBegin &&
            c != ' ') {
            lines.push_back({lineBegin, lastSpace, Width(font, text, lineBegin, lastSpace)});
            lineBegin = lastSpace + 1;
            lastSpace = std::string_view::npos;
            // The position is already past the current character, so this width includes it and
            // the addition below must be skipped.
            width = Width(font, text, lineBegin, at);
            continue;
        }
        width += advance;
    }
    // Pushed even for an empty paragraph, so blank lines keep their height.
    lines.push_back({lineBegin, end, Width(font, text, lineBegin, end)});
}

} // namespace

uint32_t TextLayout::NextCodepoint(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    // The position must be inside the text. At least one byte is consumed on each call, so
    // decoding loops come to an end even on bad input.
    const uint8_t lead = byte(at++);
    if (lead < 0x80) return lead;
    int extra = 0;
    uint32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return REPLACEMENT;
    }
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so the next call reads it as a new start.
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return REPLACEMENT;
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        c = (c << 6) | (byte(at++) & 0x3F);
    }
    return c;
}

void TextLayout::Lay(const FontAtlas& font, std::string_view text, float fontSize, TextAlignment alignment,
                     const platform::Rect& rect, std::vector<GlyphQuad>& out, bool shrinkToFit) {
    // Written as a negation so that a NaN size is turned away as well.
    if (!font.IsLoaded() || text.empty() || !(fontSize > 0.0f)) return;
    const float rectWidth = rect.max.x - rect.min.x;
    const float rectHeight = rect.max.y - rect.min.y;
    WrapAll(font, text, fontSize, rectWidth);
    std::vector<Line>& lines = _lines;
    if (shrinkToFit && rectWidth > 0.0f && rectHeight > 0.0f) {
        float widest = 0.0f;
        for (const Line& line : lines)
            widest = std::max(widest, line.width);
        const float tall = font.LineHeight() * static_cast<float>(lines.size());
        // Advances leave out the glyphs' overhang and the atlas padding around them: a label that
        // has to shrink keeps a little room for those.
        constexpr float MARGIN = 0.92f;
        const float wide = widest * fontSize, high = tall * fontSize;
        float fit = 1.0f;
        // Text 200 wide in a rectangle of 100 gets 0.92 * 100 / 200 = 0.46. The tighter of width
        // and height wins.
        if (wide > rectWidth) fit = std::min(fit, MARGIN * rectWidth / wide);
        if (high > rectHeight) fit = std::min(fit, MARGIN * rectHeight / high);
        if (fit < 1.0f) {
            fontSize *= fit;
            // A smaller size fits more em in a line, so the old breaks no longer hold.
            WrapAll(font, text, fontSize, rectWidth);
        }
    }

    const float lineHeight = font.LineHeight() * fontSize;
    const float block = lineHeight * static_cast<float>(lines.size());
    float top = rect.max.y;
    switch (alignment) {
    case TextAlignment::MiddleLeft:
    case TextAlignment::MiddleCenter:
    case TextAlignment::MiddleRight:
        top = (rect.min.y + rect.max.y) * 0.5f + block * 0.5f;
        break;
    case TextAlignment::LowerLeft:
    case TextAlignment::LowerCenter:
    case TextAlignment::LowerRight:
        top = rect.min.y + block;
        break;
    // The remaining alignments keep the block at the rectangle's top edge.
    default:
        break;
    }
    // Relies on the enum listing left, centre and right in that order within each row.
    const int column = static_cast<int>(alignment) % 3; // 0 left, 1 centre, 2 right

    // Heights grow upward, so the first baseline lies one ascent below the top and later ones are
    // subtracted.
    float baseline = top - font.Ascent() * fontSize;
    for (const Line& line : lines) {
        const float width = line.width * fontSize;
        float pen = rect.min.x;
        if (column == 1) pen = (rect.min.x + rect.max.x) * 0.5f - width * 0.5f;
        if (column == 2) pen = rect.max.x - width;
        for (size_t at = line.begin; at < line.end;) {
            const Glyph* g = font.Find(NextCodepoint(text, at));
            if (g == nullptr) continue;
            // Glyphs without an area, such as a space, draw nothing but still move the pen.
            if (g->quadMax.x > g->quadMin.x) {
                out.push_back({Vec2(pen, baseline) + g->quadMin * fontSize,
                               Vec2(pen, baseline) + g->quadMax * fontSize, g->uvMin, g->uvMax});
            }
            pen += g->advance * fontSize;
        }
        baseline -= lineHeight;
    }
}

void TextLayout::WrapAll(const FontAtlas& font, std::string_view text, float fontSize, float rectWidth) {
    // Wrapping needs a rectangle with a width; without one every paragraph is one line.
    const float maxWidth = rectWidth > 0.0f ? rectWidth / fontSize : 1e30f;
    _lines.clear();
    // The <= lets a trailing newline, or an empty text, produce one last empty line.
    for (size_t begin = 0; begin <= text.size();) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        Wrap(font, text, begin, end, maxWidth, _lines);
        begin = end + 1;
    }
}

} // namespace render
