/*
 * Checks where TextLayout puts its glyph quads when text is aligned, wrapped, decoded from UTF-8
 * or shrunk to fit, and how FontAtlas reports a font it cannot read. Lay runs a new layout with
 * the one shared font, and Bounds and LineCount reduce the quads to a box and a number of lines
 * that can be compared. Rectangles have y pointing up. A test has to get past REQUIRE_FONT before
 * it calls Lay, which dereferences the font without checking it.
 */
#include "render/model/TextLayout.h"

#include "render/model/FontAtlas.h"
#include "render/model/RenderSettings.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using platform::Rect;
using platform::TextAlignment;
using platform::Vec2;
using render::GlyphQuad;

// Both statics are initialised on the first call only, so the font is loaded once and a failed
// load is not tried again: later calls return null as well.
const render::FontAtlas* Font() {
    static render::FontAtlas font;
    static const bool loaded = [] {
        std::string error;
        return font.Load(render::RenderSettings::DefaultFontPath(), error);
    }();
    return loaded ? &font : nullptr;
}

// A macro rather than a function because GTEST_SKIP returns from the function it stands in; inside
// a helper it would leave only the helper and the test would run on.
#define REQUIRE_FONT()                                                                                       \
    if (Font() == nullptr) GTEST_SKIP() << "no DejaVu font at " << render::RenderSettings::DefaultFontPath()

// Needs at least one glyph. The box starts from the first quad, since starting from zero would
// stretch it to the origin.
Rect Bounds(const std::vector<GlyphQuad>& glyphs) {
    Rect r{glyphs.front().min, glyphs.front().max};
    for (const GlyphQuad& g : glyphs) {
        r.min = glm::min(r.min, g.min);
        r.max = glm::max(r.max, g.max);
    }
    return r;
}

std::vector<GlyphQuad> Lay(std::string_view text, float size, TextAlignment alignment, Rect rect,
                           bool shrinkToFit = false) {
    std::vector<GlyphQuad> out;
    render::TextLayout layout;
    layout.Lay(*Font(), text, size, alignment, rect, out, shrinkToFit);
    return out;
}

// Number of distinct baselines (lines) among the glyphs.
size_t LineCount(const std::vector<GlyphQuad>& glyphs, float size) {
    std::vector<float> tops;
    for (const GlyphQuad& g : glyphs) {
        // Letters of one line differ in height, so tops closer than half the text size count as
        // the same line: at size 36, tops less than 18 apart are merged.
        const bool known = std::any_of(tops.begin(), tops.end(),
                                       [&](float t) { return std::abs(t - g.max.y) < size * 0.5f; });
        if (!known) tops.push_back(g.max.y);
    }
    return tops.size();
}

TEST(TextLayout, AlignsTheBlockInItsRectangle) {
    REQUIRE_FONT();
    const Rect rect{{-200, -50}, {200, 50}};
    struct Case {
        TextAlignment alignment;
        int column; // -1 left, 0 centre, 1 right
        int row;    // 1 upper, 0 middle, -1 lower
    } cases[] = {{TextAlignment::UpperLeft, -1, 1},
                 {TextAlignment::MiddleCenter, 0, 0},
                 {TextAlignment::LowerRight, 1, -1},
                 {TextAlignment::MiddleLeft, -1, 0},
                 {TextAlignment::UpperCenter, 0, 1}};
    for (const Case& c : cases) {
        // Names the alignment in a failure message, as the same checks run for each case.
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const Rect b = Bounds(Lay("Flour", 30.0f, c.alignment, rect));
        // Glyph quads carry the distance field's padding around the ink.
        const float padding = 30.0f * (render::FontAtlas::PADDING / render::FontAtlas::BAKE_SIZE + 0.05f);
        EXPECT_GE(b.min.x, rect.min.x - padding);
        EXPECT_LE(b.max.x, rect.max.x + padding);
        const float centre = (b.min.x + b.max.x) * 0.5f;
        if (c.column < 0) {
            EXPECT_LT(b.min.x - rect.min.x, 5.0f);
        }
        if (c.column == 0) {
            EXPECT_NEAR(centre, 0.0f, 4.0f);
        }
        if (c.column > 0) {
            EXPECT_LT(rect.max.x - b.max.x, 5.0f);
        }
        if (c.row > 0) {
            // The slack of 15 is half the text size, because the letters need not fill the full
            // height of their line.
            EXPECT_GT(b.max.y, rect.max.y - 15.0f);
        }
        if (c.row == 0) {
            // "Flour" has no descenders, so the middle of its quads can lie off the middle of the
            // line; the tolerance is twice the one used across.
            EXPECT_NEAR((b.min.y + b.max.y) * 0.5f, 0.0f, 8.0f);
        }
        if (c.row < 0) {
            EXPECT_LT(b.min.y, rect.min.y + 15.0f);
        }
    }
}

TEST(TextLayout, WrapsAtSpacesBreaksAtNewlinesAndKeepsALongWordWhole) {
    REQUIRE_FONT();
    const Rect narrow{{-100, -200}, {100, 200}};
    const std::vector<GlyphQuad> wrapped =
        Lay("make a king cake today", 36.0f, TextAlignment::MiddleCenter, narrow);
    EXPECT_GE(LineCount(wrapped, 36.0f), 2u);
    const Rect b = Bounds(wrapped);
    // The rectangle is 200 wide, and the 4 more leave some room for the padding around the outer
    // glyphs.
    EXPECT_LE(b.max.x - b.min.x, 200.0f + 4.0f);

    EXPECT_EQ(LineCount(Lay("x2\nx3\nx5", 36.0f, TextAlignment::MiddleCenter, narrow), 36.0f), 3u);
    const std::vector<GlyphQuad> word =
        Lay("Supercalifragilistic", 36.0f, TextAlignment::MiddleCenter, narrow);
    EXPECT_EQ(LineCount(word, 36.0f), 1u);
    // One quad for each of the 20 letters: the word is neither split nor cut, though it has no
    // space to break at.
    EXPECT_EQ(word.size(), 20u);
}

TEST(TextLayout, ReadsUtf8AndShowsBrokenBytesAsAFallbackGlyph) {
    REQUIRE_FONT();
    const Rect rect{{-300, -50}, {300, 50}};
    EXPECT_EQ(Lay("café", 30.0f, TextAlignment::MiddleCenter, rect).size(), 4u);
    EXPECT_EQ(Lay("5 €", 30.0f, TextAlignment::MiddleCenter, rect).size(), 2u); // the space has no quad
    // 0xC3 announces a two-byte character, but the text ends there. The letter and one fallback
    // glyph make two quads.
    EXPECT_EQ(Lay("a\xC3", 30.0f, TextAlignment::MiddleCenter, rect).size(), 2u);
    // Neither byte can occur in UTF-8, and each gets a fallback glyph of its own.
    EXPECT_EQ(Lay("\xFF\xFE", 30.0f, TextAlignment::MiddleCenter, rect).size(), 2u);
    EXPECT_TRUE(Lay("", 30.0f, TextAlignment::MiddleCenter, rect).empty());
    EXPECT_TRUE(Lay("zero size", 0.0f, TextAlignment::MiddleCenter, rect).empty());
}

TEST(FontAtlas, AMissingOrBrokenFontFileIsReportedByName) {
    render::FontAtlas font;
    std::string error;
    EXPECT_FALSE(font.Load("/no/such/folder/Font.ttf", error));
    EXPECT_NE(error.find("/no/such/folder/Font.ttf"), std::string::npos) << error;
    EXPECT_FALSE(font.LoadFromMemory({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!', '!'},
                                     "junk.ttf", error));
    EXPECT_NE(error.find("junk.ttf"), std::string::npos) << error;
    // After two failed loads the atlas has to count as empty, and a lookup has to give null.
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_EQ(font.Find('A'), nullptr);
}

} // namespace

namespace {

// `shrinks` tells whether the text is too large for its rectangle at size 36, and so whether the
// fitted box has to be smaller than the free one or identical to it.
struct FitCase {
    const char* name;
    const char* text;
    Rect rect;
    bool shrinks;
};

// A label that shrinks to fit stays inside its rectangle (a sign beside another sign, a large sum on
// a small board) and one that already fits is drawn exactly as it would be anyway.
TEST(TextLayout, ShrinkToFitKeepsTheLabelInsideItsRectangle) {
    REQUIRE_FONT();
    const FitCase cases[] = {
        {"long word, narrow sign", "CHOCOLATE", {{-60, -20}, {60, 20}}, true},
        {"large sum, small board", "+145000", {{-80, -30}, {80, 30}}, true},
        {"two words, short sign", "SQUARE CAKE", {{-70, -20}, {70, 20}}, true},
        {"fits already", "CAKE", {{-200, -40}, {200, 40}}, false},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<GlyphQuad> free = Lay(c.text, 36.0f, TextAlignment::MiddleCenter, c.rect);
        const std::vector<GlyphQuad> fit = Lay(c.text, 36.0f, TextAlignment::MiddleCenter, c.rect, true);
        ASSERT_FALSE(fit.empty());
        const Rect b = Bounds(fit);
        // Whole quads are measured, their padding included, and they may stick out by half a unit
        // at most.
        EXPECT_GE(b.min.x, c.rect.min.x - 0.5f);
        EXPECT_LE(b.max.x, c.rect.max.x + 0.5f);
        EXPECT_GE(b.min.y, c.rect.min.y - 0.5f);
        EXPECT_LE(b.max.y, c.rect.max.y + 0.5f);
        const Rect f = Bounds(free);
        if (c.shrinks) {
            // Compares width plus height, so the check does not settle which of the two became
            // smaller.
            EXPECT_LT(b.max.x - b.min.x + b.max.y - b.min.y, f.max.x - f.min.x + f.max.y - f.min.y);
        } else {
            EXPECT_EQ(b.min, f.min);
            EXPECT_EQ(b.max, f.max);
        }
    }
}

} // namespace
