#pragma once
#include "render/model/PixelBuffer.h"

#include <string>

namespace rendertest {

// Reads a PNG back into a picture with row 0 at the bottom; empty when it cannot be read.
render::PixelBuffer LoadPng(const std::string& path);

} // namespace rendertest
