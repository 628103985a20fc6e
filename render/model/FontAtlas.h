#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace render {

// One glyph of the atlas. Metrics are in em units (multiply by the font size); the quad is relative
// to the pen on the baseline, y up.
struct Glyph {
    uint32_t codepoint = 0;
    platform::Vec2 quadMin{0.0f};
    platform::Vec2 quadMax{0.0f};
    platform::Vec2 uvMin{0.0f};
    platform::Vec2 uvMax{0.0f};
    float advance = 0.0f;
};

// A signed-distance atlas of one TrueType font: sharp at every size, and an outline is one more
// threshold in the shader. Holds printable ASCII and Latin-1, a few signs (euro, ellipsis, times).
class FontAtlas {
public:
    static constexpr float BAKE_SIZE = 48.0f; // pixels per em in the atlas
    static constexpr int PADDING = 6;         // pixels of distance field around each glyph
    static constexpr int WIDTH = 1024;

    // Reads a font file and bakes it, or reads an atlas baked before (Save); false with a message
    // naming the file and the fault.
    bool Load(const std::string& path, std::string& error);
    // The same from bytes already in memory; `name` is for messages.
    bool LoadFromMemory(const std::vector<uint8_t>& bytes, const std::string& name, std::string& error);

    // The baked atlas as bytes that Load reads back as it was: baking is done once, when the web
    // build is made, not at every start of the page.
    std::vector<uint8_t> Baked() const;
    bool Save(const std::string& path, std::string& error) const;

    bool IsLoaded() const { return !_glyphs.empty(); }
    // The glyph of a codepoint, or of '?' when the font has none; nullptr before loading.
    const Glyph* Find(uint32_t codepoint) const;

    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; } // negative
    float LineHeight() const { return _ascent - _descent + _lineGap; }

    int Width() const { return WIDTH; }
    int Height() const { return _height; }
    // One byte of distance per pixel, row 0 at v = 0.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }

private:
    bool Bake(const std::vector<uint8_t>& font, const std::string& name, std::string& error);
    bool ReadBaked(const std::vector<uint8_t>& bytes, const std::string& name, std::string& error);

    std::vector<Glyph> _glyphs; // sorted by codepoint
    std::vector<uint8_t> _pixels;
    int _height = 0;
    float _ascent = 0.8f;
    float _descent = -0.2f;
    float _lineGap = 0.0f;
    const Glyph* _fallback = nullptr;
};

} // namespace render
