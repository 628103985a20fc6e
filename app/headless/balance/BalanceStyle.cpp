/*
 * Formats numbers for the report and draws the legend of drop kinds for its pictures.
 */
#include "app/headless/balance/BalanceStyle.h"

#include <cmath>
#include <fmt/format.h>

namespace app::balance_style {

// 0.349 gives 0.35 and 2.0 gives 2. The format keeps six significant digits, so 12345.67 becomes
// 12345.7.
std::string Short(double value) {
    return fmt::format("{:g}", std::round(value * 100.0) / 100.0);
}

float DropLegend(app::LevelMapRaster& raster, float x, float y, float width) {
    constexpr float SIZE = 13.0f;
    float at = x, row = y;
    for (size_t k = 0; k < BalanceSummary::DROP_KINDS.size(); ++k) {
        const std::string name = BalanceSummary::DROP_KINDS[k];
        const float w = 18.0f + raster.TextWidth(name, SIZE) + 16.0f;
        // An entry that would pass the right edge starts a new row; two rows return a height of
        // 40.
        if (at + w > x + width) {
            at = x;
            row += 20.0f;
        }
        raster.FillRect(at, row + 2.0f, at + 12.0f, row + 14.0f, DropColor(k));
        raster.Text(at + 17.0f, row, name, SIZE, INK);
        at += w;
    }
    return row + 20.0f - y;
}

} // namespace app::balance_style
