/*
 * Decodes a PNG with stb_image, asking for four channels whatever the file holds, and copies the
 * rows in reverse order into a PixelBuffer.
 */
#include "PngFile.h"

#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace rendertest {

render::PixelBuffer LoadPng(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) return {};
    render::PixelBuffer picture(width, height);
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // The decoder returns the top row first. With a height of 3, its row 0 goes to row 2 of
        // the picture and its row 2 to row 0.
        std::memcpy(picture.Bytes().data() + static_cast<size_t>(height - 1 - y) * row,
                    data + static_cast<size_t>(y) * row, row);
    }
    stbi_image_free(data);
    return picture;
}

} // namespace rendertest
