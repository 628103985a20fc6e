#pragma once
// The colours and type of the balance report's pictures, shared by its charts.
#include "app/headless/balance/BalanceSummary.h"
#include "app/levelmaps/LevelMapRaster.h"
#include "platform/core/Math.h"

#include <string>

namespace app::balance_style {

inline const platform::Vec4 PAPER{0.98f, 0.97f, 0.95f, 1.0f};
inline const platform::Vec4 PANEL{1.0f, 1.0f, 1.0f, 1.0f};
inline const platform::Vec4 INK{0.15f, 0.12f, 0.22f, 1.0f};
inline const platform::Vec4 FAINT{0.15f, 0.12f, 0.22f, 0.25f};
inline const platform::Vec4 GRID{0.15f, 0.12f, 0.22f, 0.1f};

// The profiles by their place in the report: the expert blue, then warmer as the skill falls.
inline platform::Vec4 ProfileColor(size_t index) {
    static const platform::Vec4 colors[] = {{0.2f, 0.45f, 0.85f, 1.0f}, {0.95f, 0.6f, 0.15f, 1.0f},
                                            {0.85f, 0.2f, 0.25f, 1.0f}, {0.5f, 0.3f, 0.75f, 1.0f},
                                            {0.2f, 0.65f, 0.45f, 1.0f}, {0.45f, 0.45f, 0.45f, 1.0f}};
    return colors[index % (sizeof colors / sizeof colors[0])];
}

// The kinds of drop, in BalanceSummary::DROP_KINDS order.
inline platform::Vec4 DropColor(size_t kind) {
    static const platform::Vec4 colors[] = {
        {0.93f, 0.68f, 0.1f, 1.0f},  // block
        {0.9f, 0.22f, 0.25f, 1.0f},  // sweeper
        {0.42f, 0.22f, 0.45f, 1.0f}, // pit
        {0.1f, 0.1f, 0.2f, 1.0f},    // abyss
        {0.98f, 0.45f, 0.75f, 1.0f}, // hand
        {0.25f, 0.7f, 0.35f, 1.0f},  // sell gate
        {0.6f, 0.6f, 0.6f, 1.0f},    // other
    };
    return colors[kind % (sizeof colors / sizeof colors[0])];
}

// "0.35" with two digits at most, no trailing zeros.
std::string Short(double value);

// Draws the legend of drop kinds in a row from (x, y); returns the height it took.
float DropLegend(app::LevelMapRaster& raster, float x, float y, float width);

} // namespace app::balance_style
