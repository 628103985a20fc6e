/*
 * Holds picture bytes, four per pixel, and offers clamped reads and PNG output.
 */
#include "render/model/PixelBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace render {

// Negative sizes count as 0, which leaves the buffer empty.
PixelBuffer::PixelBuffer(int width, int height)
    : _width(std::max(width, 0)), _height(std::max(height, 0)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0) {}

platform::Vec4 PixelBuffer::At(int x, int y) const {
    // Must come before the clamps, whose upper bound would be -1 for an empty picture.
    if (Empty()) return platform::Vec4(0.0f);
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const uint8_t* p =
        &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    return platform::Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

bool PixelBuffer::WritePng(const std::string& path, std::string& error) const {
    if (Empty()) {
        error = "no picture to write to '" + path + "'";
        return false;
    }
    const int stride = _width * 4;
    // stb writes rows top first; point it at the last row and walk backwards.
    const uint8_t* last = _pixels.data() + static_cast<size_t>(_height - 1) * static_cast<size_t>(stride);
    // Cleared so that an older failure's code is not reported as the reason for this one.
    errno = 0;
    // The negative stride flips the picture: at 2 x 3 pixels a row is 8 bytes, and the rows are
    // read from offsets 16, 8 and 0.
    if (stbi_write_png(path.c_str(), _width, _height, 4, last, -stride) == 0) {
        error = "cannot write the picture to '" + path + "'" +
                (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

} // namespace render
