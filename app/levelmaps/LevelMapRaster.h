#pragma once
// A small CPU picture for the level maps: rectangles, circles and text blended onto the renderer's
// pixel buffer, written as a PNG. Pixel coordinates have their origin at the top-left corner, as a
// page is read; the buffer keeps its rows from the bottom.
#include "platform/core/Math.h"
#include "render/model/PixelBuffer.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace app {

class LevelMapRaster {
public:
    LevelMapRaster(int width, int height, platform::Vec4 background);
    ~LevelMapRaster();
    LevelMapRaster(const LevelMapRaster&) = delete;
    LevelMapRaster& operator=(const LevelMapRaster&) = delete;

    int Width() const { return _picture.Width(); }
    int Height() const { return _picture.Height(); }
    // The colour at a pixel (for tests), components 0..1.
    platform::Vec4 At(int x, int y) const;

    void FillRect(float x0, float y0, float x1, float y1, platform::Vec4 color);
    void FillCircle(float cx, float cy, float radius, platform::Vec4 color);
    void Frame(float x0, float y0, float x1, float y1, float thickness, platform::Vec4 color);

    // Copies a picture onto this one with its top-left corner at (x, y); what falls outside is cut.
    void Draw(const LevelMapRaster& picture, int x, int y);

    // Reads a TrueType font; false with a message naming the file when it cannot.
    bool LoadFont(const std::filesystem::path& path, std::string& error);
    // The font the level maps are labelled with.
    bool LoadMapFont(std::string& error);
    bool HasFont() const { return _font != nullptr; }
    // Draws text with its top-left corner at (x, y), `size` pixels tall; returns its width in pixels.
    float Text(float x, float y, const std::string& text, float size, platform::Vec4 color);
    float TextWidth(const std::string& text, float size) const;

    bool WritePng(const std::filesystem::path& path, std::string& error) const;

private:
    bool Contains(int x, int y) const;
    // Where a pixel's bytes start in the buffer, whose rows run from the bottom.
    size_t Offset(int x, int y) const;
    void Blend(int x, int y, platform::Vec4 color, float coverage);

    struct Font;
    render::PixelBuffer _picture;
    std::unique_ptr<Font> _font;
};

} // namespace app
