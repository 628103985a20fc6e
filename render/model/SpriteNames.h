#pragma once
// The sprites an Image can name; each is drawn as a shape in the image's rectangle and tinted by
// the image's colour. An empty sprite name is a plain rectangle.
#include <string_view>

namespace render::sprite {

constexpr std::string_view SQUARE = "square";   // the plain rectangle
constexpr std::string_view ROUNDED = "rounded"; // corners rounded by a fifth of the shorter side
constexpr std::string_view PILL = "pill";       // fully rounded ends (buttons)
constexpr std::string_view CIRCLE = "circle";   // the ellipse in the rectangle
constexpr std::string_view RING = "ring";       // a donut a fifth of the radius thick

} // namespace render::sprite
