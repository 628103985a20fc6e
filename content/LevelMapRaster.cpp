/*
 * Draws into an RGBA picture in memory, one byte per channel, row by row from the top, and saves
 * it as PNG. Rectangles, circles, frames and text end in Blend, which clips to the picture and
 * mixes by coverage, so shapes may run over the edges. Draw is the exception: it copies bytes and
 * clips for itself. Text and TextWidth return 0 until a font has been loaded.
 */
#include "content/LevelMapRaster.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

// The stb implementations are compiled here with internal linkage, so that a program linking the
// renderer too (which compiles its own) sees no clash.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wcast-qual"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#ifndef BAKELINE_MAP_FONT
// A build can define this macro to point LoadMapFont at another font.
#define BAKELINE_MAP_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace content {

using platform::Vec4;

namespace {

// The code points of UTF-8 text; a broken sequence reads as '?'.
std::vector<int> CodePoints(const std::string& text) {
    std::vector<int> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The leading bits of the first byte give the sequence length; 0 marks a byte that cannot
        // start one.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Stepping on by a single byte lets decoding pick up again at the next character.
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        // Strips the length bits from the first byte, then each further byte adds six bits: C3 A9
        // gives 3, then 3 * 64 + 41 = 233.
        int code = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(code);
        i += static_cast<size_t>(length);
    }
    return out;
}

} // namespace

// stb_truetype keeps a pointer into the font data, so the bytes must stay in place and unchanged
// while info is used; holding both in one object ties their lifetimes.
struct LevelMapRaster::Font {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

// A size below 1 becomes 1. The pixel count uses _width and _height, so the class must declare
// them before _pixels. The background is blended over zeroed pixels, so a translucent one comes
// out darkened.
LevelMapRaster::LevelMapRaster(int width, int height, Vec4 background)
    : _width(std::max(width, 1)), _height(std::max(height, 1)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4) {
    FillRect(0.0f, 0.0f, static_cast<float>(_width), static_cast<float>(_height), background);
}

// Defined here because deleting the font needs the complete Font type.
LevelMapRaster::~LevelMapRaster() = default;

// Outside the picture the answer is transparent black, so callers need no bounds test.
Vec4 LevelMapRaster::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Vec4(0.0f);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    return Vec4(_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]) / 255.0f;
}

// Mixes by alpha times coverage: white over black at 0.5 gives 127.5, rounded to 128. A touched
// pixel ends fully opaque, while one with no coverage keeps its bytes.
void LevelMapRaster::Blend(int x, int y, Vec4 color, float coverage) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    unsigned char* p =
        &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    for (int c = 0; c < 3; ++c) {
        const float under = static_cast<float>(p[c]) / 255.0f;
        const float over = std::clamp(color[c], 0.0f, 1.0f);
        p[c] = static_cast<unsigned char>(std::lround((under + (over - under) * a) * 255.0f));
    }
    p[3] = 255;
}

// Takes the corners in either order. From x 2.25 to 4.5 it visits pixels 2, 3 and 4 with coverage
// 0.75, 1 and 0.5; the rounded-up end is exclusive.
void LevelMapRaster::FillRect(float x0, float y0, float x1, float y1, Vec4 color) {
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(_width, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(_height, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
        // Partly covered edge pixels blend by the part they cover, so thin bars stay visible.
        const float cy = std::min(y1, static_cast<float>(y + 1)) - std::max(y0, static_cast<float>(y));
        for (int x = ix0; x < ix1; ++x) {
            const float cx = std::min(x1, static_cast<float>(x + 1)) - std::max(x0, static_cast<float>(x));
            Blend(x, y, color, std::clamp(cx, 0.0f, 1.0f) * std::clamp(cy, 0.0f, 1.0f));
        }
    }
}

// Coverage falls from 1 to 0 across one pixel at the rim, measured at pixel centres: with radius
// 5, a distance of 4.5 gives 1, 5 gives 0.5 and 5.5 gives 0.
void LevelMapRaster::FillCircle(float cx, float cy, float radius, Vec4 color) {
    const int x0 = static_cast<int>(std::floor(cx - radius - 1.0f));
    const int x1 = static_cast<int>(std::ceil(cx + radius + 1.0f));
    const int y0 = static_cast<int>(std::floor(cy - radius - 1.0f));
    const int y1 = static_cast<int>(std::ceil(cy + radius + 1.0f));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            Blend(x, y, color, std::clamp(radius + 0.5f - d, 0.0f, 1.0f));
        }
    }
}

// The side bars stop short of the top and bottom ones, so a translucent colour is not blended
// twice in the corners.
void LevelMapRaster::Frame(float x0, float y0, float x1, float y1, float t, Vec4 color) {
    FillRect(x0, y0, x1, y0 + t, color);
    FillRect(x0, y1 - t, x1, y1, color);
    FillRect(x0, y0 + t, x0 + t, y1 - t, color);
    FillRect(x1 - t, y0 + t, x1, y1 - t, color);
}

// Replaces pixels, alpha included, instead of blending. At x = -3 the copy starts at column 0 here
// and at column 3 of picture.
void LevelMapRaster::Draw(const LevelMapRaster& picture, int x, int y) {
    const int x0 = std::max(0, x), x1 = std::min(_width, x + picture._width);
    // A picture wholly to one side would give a width of zero or less, which must not reach the
    // copy.
    if (x1 <= x0) return;
    for (int row = std::max(0, y); row < std::min(_height, y + picture._height); ++row) {
        const size_t from = (static_cast<size_t>(row - y) * static_cast<size_t>(picture._width) +
                             static_cast<size_t>(x0 - x)) *
                            4;
        const size_t to =
            (static_cast<size_t>(row) * static_cast<size_t>(_width) + static_cast<size_t>(x0)) * 4;
        std::copy_n(picture._pixels.begin() + static_cast<std::ptrdiff_t>(from),
                    static_cast<size_t>(x1 - x0) * 4, _pixels.begin() + static_cast<std::ptrdiff_t>(to));
    }
}

bool LevelMapRaster::LoadMapFont(std::string& error) {
    return LoadFont(BAKELINE_MAP_FONT, error);
}

bool LevelMapRaster::LoadFont(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + path.string();
        return false;
    }
    // Built aside and installed only after stb accepts the data, so a failed load leaves an
    // earlier font in use.
    auto font = std::make_unique<Font>();
    font->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = font->bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(font->bytes.data(), 0) : -1;
    if (offset < 0 || stbtt_InitFont(&font->info, font->bytes.data(), offset) == 0) {
        error = "the font " + path.string() + " is not a TrueType font";
        return false;
    }
    _font = std::move(font);
    return true;
}

// Sums the advances without kerning, as Text does, so a caller can use it to place a string before
// drawing it.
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
    // y is the top of the line; the baseline lies one scaled ascent below it.
    const float baseline = y + static_cast<float>(ascent) * scale;
    float pen = x;
    for (int c : CodePoints(text)) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
        int w = 0, h = 0, ox = 0, oy = 0;
        unsigned char* glyph = stbtt_GetCodepointBitmap(&info, scale, scale, c, &w, &h, &ox, &oy);
        // A glyph without a shape, such as a space, gives no bitmap but still moves the pen.
        if (glyph != nullptr) {
            // The drawn position is rounded but pen keeps its fraction, so rounding errors do not
            // add up along the text.
            const int gx = static_cast<int>(std::lround(pen)) + ox;
            const int gy = static_cast<int>(std::lround(baseline)) + oy;
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col)
                    Blend(gx + col, gy + row, color, static_cast<float>(glyph[row * w + col]) / 255.0f);
            stbtt_FreeBitmap(glyph, nullptr);
        }
        pen += static_cast<float>(advance) * scale;
    }
    return pen - x;
}

bool LevelMapRaster::WritePng(const std::filesystem::path& path, std::string& error) const {
    // The last argument is the row stride in bytes: rows are packed without padding.
    if (stbi_write_png(path.string().c_str(), _width, _height, 4, _pixels.data(), _width * 4) == 0) {
        error = "cannot write the picture " + path.string();
        return false;
    }
    return true;
}

} // namespace content
