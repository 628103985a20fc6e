/*
 * Turns a TrueType font into a distance-field atlas, or restores one baked earlier. Load reads the
 * file and LoadFromMemory picks the path by the leading tag: ReadBaked for a saved atlas, Bake for
 * anything else. Both fill the same members, and only after their last check, so a failed load
 * leaves the previous atlas in place. Baked and Save write the layout that ReadBaked expects. Find
 * then serves glyphs by binary search, which relies on both paths leaving them sorted by
 * codepoint.
 */
#include "render/model/FontAtlas.h"

#include "platform/core/FileBytes.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace render {

namespace {

// Distance 0.5 (128) is the edge; one pixel of the atlas is this many steps of the byte.
constexpr unsigned char ON_EDGE = 128;
// With a padding of 6 this is about 21.3 per pixel, so the byte falls from 128 at the edge to 0
// exactly where the padding ends.
constexpr float PIXEL_DISTANCE_SCALE = 128.0f / static_cast<float>(FontAtlas::PADDING);

// Skips the control ranges, giving 95 + 96 + 4 = 195 candidates. The last four are not in
// ascending order; Bake sorts the glyphs at the end.
std::vector<uint32_t> Codepoints() {
    std::vector<uint32_t> out;
    for (uint32_t c = 32; c < 127; ++c)
        out.push_back(c);
    for (uint32_t c = 160; c < 256; ++c)
        out.push_back(c);
    for (uint32_t c : {0x2026u, 0x20ACu, 0x2022u, 0x2605u})
        out.push_back(c); // … € • ★
    return out;
}

// A baked atlas: this tag, the sizes and metrics, the glyphs, then the pixels, all little-endian
// 32-bit words (the byte order of every machine the game is built for).
constexpr char BAKED_TAG[8] = {'B', 'K', 'L', 'A', 'T', 'L', 'S', '1'};
// The codepoint and nine floats. It must change together with the glyph loops in Baked and
// ReadBaked, since the size check depends on it.
constexpr size_t GLYPH_WORDS = 10;
constexpr int MAX_HEIGHT = 8192;
constexpr uint32_t MAX_GLYPHS = 4096;

class Writer {
public:
    void Word(uint32_t v) { Put(&v, sizeof v); }
    void Float(float v) { Put(&v, sizeof v); }
    void Put(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    std::vector<uint8_t> bytes;
};

// Keeps a reference, so the bytes must outlive the reader.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : _bytes(bytes) {}
    bool Get(void* out, size_t size) {
        // _at never passes the end, so the subtraction cannot wrap. A failed read changes neither
        // the output nor the position.
        if (_bytes.size() - _at < size) return false;
        std::memcpy(out, _bytes.data() + _at, size);
        _at += size;
        return true;
    }
    bool Word(uint32_t& v) { return Get(&v, sizeof v); }
    bool Float(float& v) { return Get(&v, sizeof v); }
    size_t Left() const { return _bytes.size() - _at; }

private:
    const std::vector<uint8_t>& _bytes;
    size_t _at = 0;
};

// A rendered glyph waiting for its place in the atlas: sizes and offsets in pixels, advance
// already in em.
struct Bitmap {
    uint32_t codepoint;
    int width, height, xoff, yoff;
    float advance;
    std::vector<uint8_t> pixels;
};

} // namespace

bool FontAtlas::Load(const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    switch (platform::ReadFileBytes(path, bytes)) {
    case platform::FileRead::CannotOpen:
        error = "font file '" + path + "' cannot be opened (is fonts-dejavu-core installed?)";
        return false;
    case platform::FileRead::CannotRead:
        error = "font file '" + path + "' cannot be read";
        return false;
    case platform::FileRead::Read:
        break;
    }
    return LoadFromMemory(bytes, path, error);
}

bool FontAtlas::LoadFromMemory(const std::vector<uint8_t>& bytes, const std::string& name,
                               std::string& error) {
    if (bytes.size() >= sizeof BAKED_TAG &&
        std::equal(BAKED_TAG, BAKED_TAG + sizeof BAKED_TAG, bytes.begin()))
        return ReadBaked(bytes, name, error);
    return Bake(bytes, name, error);
}

// The order of the writes is the file format; ReadBaked must read the same fields in the same
// order.
std::vector<uint8_t> FontAtlas::Baked() const {
    Writer w;
    w.Put(BAKED_TAG, sizeof BAKED_TAG);
    w.Word(static_cast<uint32_t>(WIDTH));
    w.Word(static_cast<uint32_t>(_height));
    w.Word(static_cast<uint32_t>(_glyphs.size()));
    w.Float(_ascent);
    w.Float(_descent);
    w.Float(_lineGap);
    for (const Glyph& g : _glyphs) {
        w.Word(g.codepoint);
        for (float v : {g.quadMin.x, g.quadMin.y, g.quadMax.x, g.quadMax.y, g.uvMin.x, g.uvMin.y, g.uvMax.x,
                        g.uvMax.y, g.advance})
            w.Float(v);
    }
    w.Put(_pixels.data(), _pixels.size());
    // A member of a local is not moved implicitly on return, so without std::move the whole buffer
    // would be copied.
    return std::move(w.bytes);
}

bool FontAtlas::Save(const std::string& path, std::string& error) const {
    const std::vector<uint8_t> bytes = Baked();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test below also catches a write that fails only at that
    // point.
    out.close();
    if (!out) {
        error = "cannot write the font atlas '" + path + "'";
        return false;
    }
    return true;
}

bool FontAtlas::ReadBaked(const std::vector<uint8_t>& bytes, const std::string& name, std::string& error) {
    Reader r(bytes);
    char tag[sizeof BAKED_TAG];
    uint32_t width = 0, height = 0, count = 0;
    float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;
    const bool header = r.Get(tag, sizeof tag) && r.Word(width) && r.Word(height) && r.Word(count) &&
                        r.Float(ascent) && r.Float(descent) && r.Float(lineGap);
    if (!header || width != static_cast<uint32_t>(WIDTH) || height == 0 || height > MAX_HEIGHT ||
        count == 0 || count > MAX_GLYPHS) {
        error = "font atlas '" + name + "' has a broken header (baked by another version of the game?)";
        return false;
    }
    const size_t pixels = static_cast<size_t>(width) * height;
    // The exact match is what lets the reads below ignore their results. For 195 glyphs and 512
    // rows, 195 * 40 + 1024 * 512 = 532088 bytes must remain after the header.
    if (r.Left() != count * GLYPH_WORDS * 4 + pixels) {
        error =
            "font atlas '" + name + "' is cut short or too long for its " + std::to_string(count) + " glyphs";
        return false;
    }
    std::vector<Glyph> glyphs(count);
    for (Glyph& g : glyphs) {
        r.Word(g.codepoint);
        for (float* v : {&g.quadMin.x, &g.quadMin.y, &g.quadMax.x, &g.quadMax.y, &g.uvMin.x, &g.uvMin.y,
                         &g.uvMax.x, &g.uvMax.y, &g.advance})
            r.Float(*v);
    }
    // Find's binary search would miss glyphs in an unsorted list.
    const bool sorted = std::is_sorted(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) {
        return a.codepoint < b.codepoint;
    });
    if (!sorted) {
        error = "font atlas '" + name + "' lists its glyphs out of order";
        return false;
    }
    _pixels.resize(pixels);
    r.Get(_pixels.data(), pixels);
    _glyphs = std::move(glyphs);
    _height = static_cast<int>(height);
    _ascent = ascent;
    _descent = descent;
    _lineGap = lineGap;
    // Find returns _fallback on a miss, so a stale pointer into the replaced glyphs would survive
    // if the new atlas had no '?'.
    _fallback = nullptr;
    _fallback = Find('?');
    return true;
}

// Renders every available character first, then packs the bitmaps, then copies them and converts
// the metrics to em units.
bool FontAtlas::Bake(const std::vector<uint8_t>& bytes, const std::string& name, std::string& error) {
    stbtt_fontinfo font;
    // The length test comes first so that stb does not read a header from fewer than 12 bytes.
    const int offset = bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(bytes.data(), 0) : -1;
    if (offset < 0 || stbtt_InitFont(&font, bytes.data(), offset) == 0) {
        error = "font file '" + name + "' is not a TrueType font";
        return false;
    }
    // Converts font units to pixels at 48 per em; dividing by BAKE_SIZE afterwards gives em units.
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, BAKE_SIZE);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);

    std::vector<Bitmap> bitmaps;
    for (uint32_t c : Codepoints()) {
        const int glyph = stbtt_FindGlyphIndex(&font, static_cast<int>(c));
        // Index 0 means the font lacks the character. Space is kept even then, because text needs
        // its advance.
        if (glyph == 0 && c != ' ') continue;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&font, glyph, &advance, &bearing);
        Bitmap b{c, 0, 0, 0, 0, static_cast<float>(advance) * scale / BAKE_SIZE, {}};
        unsigned char* sdf = stbtt_GetGlyphSDF(&font, scale, glyph, PADDING, ON_EDGE, PIXEL_DISTANCE_SCALE,
                                               &b.width, &b.height, &b.xoff, &b.yoff);
        if (sdf != nullptr) {
            b.pixels.assign(sdf, sdf + static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
            stbtt_FreeSDF(sdf, nullptr);
        } else {
            // The entry stays with its advance, so the pen still moves although nothing is copied
            // into the atlas.
            b.width = b.height = 0; // a blank glyph (space)
        }
        bitmaps.push_back(std::move(b));
    }
    if (bitmaps.empty()) {
        error = "font file '" + name + "' has none of the characters the game shows";
        return false;
    }

    // Shelf packing, tallest first, one pixel apart.
    std::vector<size_t> order(bitmaps.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The index breaks ties, so equal heights give the same layout on every run although std::sort
    // is not stable.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return bitmaps[a].height != bitmaps[b].height ? bitmaps[a].height > bitmaps[b].height : a < b;
    });
    struct Place {
        int x, y;
    };
    std::vector<Place> places(bitmaps.size());
    int x = 1, y = 1, shelf = 0;
    for (size_t i : order) {
        const Bitmap& b = bitmaps[i];
        // The extra pixel keeps the right border free: a 40 wide glyph fits at x = 983 (983 + 40 +
        // 1 = 1024) but starts a new shelf at 984.
        if (x + b.width + 1 > WIDTH) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        places[i] = {x, y};
        x += b.width + 1;
        shelf = std::max(shelf, b.height);
    }
    // Doubles until the last shelf and its border fit; 300 used rows give 512.
    int height = 64;
    while (height < y + shelf + 1)
        height *= 2;

    // Gaps stay 0, the value farthest outside a glyph.
    _pixels.assign(static_cast<size_t>(WIDTH) * static_cast<size_t>(height), 0);
    _glyphs.clear();
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        for (int row = 0; row < b.height; ++row) {
            std::copy_n(b.pixels.begin() + static_cast<ptrdiff_t>(row) * b.width, b.width,
                        _pixels.begin() + static_cast<ptrdiff_t>(places[i].y + row) * WIDTH + places[i].x);
        }
        // The quad includes the padding. For example yoff = -36 and height 44 give a bottom of -8
        // / 48 = -0.167 and a top of 36 / 48 = 0.75.
        Glyph g;
        g.codepoint = b.codepoint;
        g.advance = b.advance;
        // stb's offsets run down from the baseline; the quad runs up.
        g.quadMin = {static_cast<float>(b.xoff) / BAKE_SIZE,
                     -static_cast<float>(b.yoff + b.height) / BAKE_SIZE};
        g.quadMax = {static_cast<float>(b.xoff + b.width) / BAKE_SIZE,
                     -static_cast<float>(b.yoff) / BAKE_SIZE};
        // v grows with the atlas rows; the quad's top (max y) is the bitmap's first row.
        g.uvMin = {static_cast<float>(places[i].x) / WIDTH,
                   static_cast<float>(places[i].y + b.height) / static_cast<float>(height)};
        g.uvMax = {static_cast<float>(places[i].x + b.width) / WIDTH,
                   static_cast<float>(places[i].y) / static_cast<float>(height)};
        _glyphs.push_back(g);
    }
    std::sort(_glyphs.begin(), _glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
    _height = height;
    _ascent = static_cast<float>(ascent) * scale / BAKE_SIZE;
    _descent = static_cast<float>(descent) * scale / BAKE_SIZE;
    _lineGap = static_cast<float>(lineGap) * scale / BAKE_SIZE;
    _fallback = nullptr;
    _fallback = Find('?');
    return true;
}

// The pointer refers into _glyphs and is valid only until the next successful load. If the font
// has no '?' either, a miss gives nullptr.
const Glyph* FontAtlas::Find(uint32_t codepoint) const {
    auto it = std::lower_bound(_glyphs.begin(), _glyphs.end(), codepoint,
                               [](const Glyph& g, uint32_t c) { return g.codepoint < c; });
    if (it != _glyphs.end() && it->codepoint == codepoint) return &*it;
    return _fallback;
}

} // namespace render
