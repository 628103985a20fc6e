#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace render {

// An RGBA8 picture with row 0 at the bottom, as GL reads it back and as screen points count.
class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _pixels.empty(); }
    std::vector<uint8_t>& Bytes() { return _pixels; }
    const std::vector<uint8_t>& Bytes() const { return _pixels; }

    // The colour at a pixel, 0..1 per channel; x and y are clamped to the picture.
    platform::Vec4 At(int x, int y) const;

    // Writes a PNG (top row first, as image files go); false with a message naming the file.
    bool WritePng(const std::string& path, std::string& error) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

} // namespace render
