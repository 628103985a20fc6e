/*
 * A software canvas that turns shapes and text into a coverage for each pixel and mixes colours
 * into the picture by it. Filled shapes and glyphs end in Blend, which drops pixels outside the
 * picture, so callers may draw past the edges; Draw instead clips and copies whole rows. Callers
 * count y from the top while the bytes hold the bottom row first, and Offset makes that turn. Text
 * needs a font loaded beforehand; without one it draws nothing and has zero width.
 */
#include "app/levelmaps/LevelMapRaster.h"

#include "render/model/RenderSettings.h"
#include "render/model/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

// The implementation is compiled once, in the renderer's model library.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace app {

using platform::Vec4;

namespace {

// The code points of UTF-8 text; a broken sequence reads as U+FFFD, as on the game's labels.
std::vector<int> CodePoints(const std::string& text) {
    // The loop has no step of its own: NextCodepoint moves `at` past the bytes it has read.
    std::vector<int> out;
    for (size_t at = 0; at < text.size();)
        out.push_back(static_cast<int>(render::TextLayout::NextCodepoint(text, at)));
    return out;
}

} // namespace

// stbtt_fontinfo keeps a pointer into the font's bytes, so the two live together and `bytes` must
// not change once the font is initialised.
struct LevelMapRaster::Font {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

LevelMapRaster::LevelMapRaster(int width, int height, Vec4 background)
    : _picture(std::max(width, 1), std::max(height, 1)) {
    FillRect(0.0f, 0.0f, static_cast<float>(Width()), static_cast<float>(Height()), background);
}

LevelMapRaster::~LevelMapRaster() = default;

bool LevelMapRaster::Contains(int x, int y) const {
    return x >= 0 && y >= 0 && x < Width() && y < Height();
}

// Needs a pixel inside the picture. In a picture 4 wide and 10 high, the top left pixel is in
// stored row 9, at byte 9 * 4 * 4 = 144, and the bottom left one is at byte 0.
size_t LevelMapRaster::Offset(int x, int y) const {
    const int row = Height() - 1 - y;
    return (static_cast<size_t>(row) * static_cast<size_t>(Width()) + static_cast<size_t>(x)) * 4;
}

Vec4 LevelMapRaster::At(int x, int y) const {
    // Outside the picture reads as transparent black.
    if (!Contains(x, y)) return Vec4(0.0f);
    const uint8_t* p = &_picture.Bytes()[Offset(x, y)];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Moves each colour channel from what is there towards the new colour by alpha times coverage:
// black at 0.25 over white leaves 0.75, stored as 191. A touched pixel ends up opaque.
void LevelMapRaster::Blend(int x, int y, Vec4 color, float coverage) {
    if (!Contains(x, y)) return;
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    uint8_t* p = &_picture.Bytes()[Offset(x, y)];
    for (int c = 0; c < 3; ++c) {
        const float under = static_cast<float>(p[c]) / 255.0f;
        const float over = std::clamp(color[c], 0.0f, 1.0f);
        p[c] = static_cast<uint8_t>(std::lround((under + (over - under) * a) * 255.0f));
    }
    p[3] = 255;
}

void LevelMapRaster::FillRect(float x0, float y0, float x1, float y1, Vec4 color) {
    // Corners may come in either order; the coverage below needs x0 and y0 to be the smaller ones.
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(Width(), static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(Height(), static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
        // Partly covered edge pixels blend by the part they cover, so thin bars stay visible.
        const float cy = std::min(y1, static_cast<float>(y + 1)) - std::max(y0, static_cast<float>(y));
        for (int x = ix0; x < ix1; ++x) {
            // From x0 = 2.25 to x1 = 4.5, columns 2, 3 and 4 are covered by 0.75, 1 and 0.5.
            const float cx = std::min(x1, static_cast<float>(x + 1)) - std::max(x0, static_cast<float>(x));
            Blend(x, y, color, std::clamp(cx, 0.0f, 1.0f) * std::clamp(cy, 0.0f, 1.0f));
        }
    }
}

void LevelMapRaster::FillCircle(float cx, float cy, float radius, Vec4 color) {
    const int x0 = static_cast<int>(std::floor(cx - radius - 1.0f));
    const int x1 = static_cast<int>(std::ceil(cx + radius + 1.0f));
    const int y0 = static_cast<int>(std::floor(cy - radius - 1.0f));
    const int y1 = static_cast<int>(std::ceil(cy + radius + 1.0f));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            // Distance is taken from the pixel's centre, and coverage falls from full to none over
            // one pixel at the rim: with radius 5 it is 1 at 4.5, 0.5 at 5 and 0 at 5.5. The
            // loops' extra pixel on each side makes room for that.
            Blend(x, y, color, std::clamp(radius + 0.5f - d, 0.0f, 1.0f));
        }
    }
}

// The border lies inside the given edges. The upright sides leave out the corners, which would
// otherwise be blended twice and show darker in a translucent colour.
void LevelMapRaster::Frame(float x0, float y0, float x1, float y1, float t, Vec4 color) {
    FillRect(x0, y0, x1, y0 + t, color);
    FillRect(x0, y1 - t, x1, y1, color);
    FillRect(x0, y0 + t, x0 + t, y1 - t, color);
    FillRect(x1 - t, y0 + t, x1, y1 - t, color);
}

// Pixels are replaced, alpha included, and not blended. Parts outside are cut off: at x = -3 the
// copy starts from the other picture's column 3. Each side uses its own Offset, as their heights
// may differ.
void LevelMapRaster::Draw(const LevelMapRaster& picture, int x, int y) {
    const int x0 = std::max(0, x), x1 = std::min(Width(), x + picture.Width());
    // Stops before an empty or negative width could become a huge count when cast to size_t.
    if (x1 <= x0) return;
    for (int row = std::max(0, y); row < std::min(Height(), y + picture.Height()); ++row)
        std::copy_n(picture._picture.Bytes().begin() +
                        static_cast<std::ptrdiff_t>(picture.Offset(x0 - x, row - y)),
                    static_cast<size_t>(x1 - x0) * 4,
                    _picture.Bytes().begin() + static_cast<std::ptrdiff_t>(Offset(x0, row)));
}

bool LevelMapRaster::LoadMapFont(std::string& error) {
    return LoadFont(render::RenderSettings::FallbackFontPath(), error);
}

// The new font is put in place only once it has been read and initialised, so a failure leaves an
// earlier one in use.
bool LevelMapRaster::LoadFont(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + path.string();
        return false;
    }
    auto font = std::make_unique<Font>();
    font->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // stb_truetype is not told how long the data is, so a file too short for a font header is
    // turned away before the library reads it.
    const int offset = font->bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(font->bytes.data(), 0) : -1;
    if (offset < 0 || stbtt_InitFont(&font->info, font->bytes.data(), offset) == 0) {
        error = "the font " + path.string() + " is not a TrueType font";
        return false;
    }
    _font = std::move(font);
    return true;
}

// Adds up the same advances as Text, so the result equals the width Text returns for the same text
// and size.
float LevelMapRaster::TextWidth(const std::string& text, float size) const {
    if (!_font) return 0.0f;
    const float scale = stbtt_ScaleForPixelHeight(&_font->info, size);
    float width = 0.0f;
    for (int c : CodePoints(text)) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&_font->info, c, &advance, &bearing);
        width += static_cast<float>(advance) * scale;
    }
    return width;
}

float LevelMapRaster::Text(float x, float y, const std::string& text, float size, Vec4 color) {
    if (!_font) return 0.0f;
    const stbtt_fontinfo& info = _font->info;
    const float scale = stbtt_ScaleForPixelHeight(&info, size);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // y is the top of the line, while glyphs are placed from the baseline, which lies one scaled
    // ascent below it.
    const float baseline = y + static_cast<float>(ascent) * scale;
    float pen = x;
    for (int c : CodePoints(text)) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
        int w = 0, h = 0, ox = 0, oy = 0;
        unsigned char* glyph = stbtt_GetCodepointBitmap(&info, scale, scale, c, &w, &h, &ox, &oy);
        // A character without an outline, such as a space, may have no bitmap; the pen still moves
        // on by its advance.
        if (glyph != nullptr) {
            // The pen keeps its fraction and is rounded only to place a glyph, so rounding errors
            // do not add up along the line.
            const int gx = static_cast<int>(std::lround(pen)) + ox;
            const int gy = static_cast<int>(std::lround(baseline)) + oy;
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col)
                    Blend(gx + col, gy + row, color, static_cast<float>(glyph[row * w + col]) / 255.0f);
            // stb allocates a bitmap for each glyph, and it has to be freed here.
            stbtt_FreeBitmap(glyph, nullptr);
        }
        pen += static_cast<float>(advance) * scale;
    }
    return pen - x;
}

bool LevelMapRaster::WritePng(const std::filesystem::path& path, std::string& error) const {
    return _picture.WritePng(path.string(), error);
}

} // namespace app
