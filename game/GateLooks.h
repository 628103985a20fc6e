#pragma once
// How each ingredient gate looks: its sign's title and colour. The scene builder dresses the gates
// with them and the game's effects burst in the same colours.
#include "game/Tags.h"
#include "platform/core/Math.h"

#include <string_view>

namespace game::gates {

struct GateLook {
    std::string_view tag;
    const char* title;
    platform::Vec4 color;
};

// Bright enough to read through the fog; the sign text is white on all of them.
inline constexpr GateLook GATE_LOOKS[] = {
    {tags::FLOUR, "FLOUR", {0.55f, 0.66f, 0.98f, 1.0f}},
    {tags::DOUGH, "DOUGH", {1.0f, 0.62f, 0.25f, 1.0f}},
    {tags::CAKE, "CAKE", {1.0f, 0.45f, 0.62f, 1.0f}},
    {tags::CAKE2, "SQUARE CAKE", {0.66f, 0.42f, 0.9f, 1.0f}},
    {tags::KING_CAKE, "KING CAKE", {0.95f, 0.7f, 0.1f, 1.0f}},
    {tags::CREAM, "CREAM", {0.3f, 0.78f, 0.95f, 1.0f}},
    {tags::CREAM2, "PINK CREAM", {1.0f, 0.5f, 0.75f, 1.0f}},
    {tags::CHERRY, "CHERRY", {0.9f, 0.15f, 0.25f, 1.0f}},
    {tags::CHOCOLATE, "CHOCOLATE", {0.55f, 0.32f, 0.2f, 1.0f}},
};

// The look of the gate with this tag; nullptr for a tag that is no ingredient gate.
constexpr const GateLook* LookOf(std::string_view tag) {
    for (const GateLook& look : GATE_LOOKS)
        if (look.tag == tag) return &look;
    return nullptr;
}

} // namespace game::gates
