/*
 * Draws one PNG with two bar charts, one above the other, from the cells of the summary. Write
 * sets up the raster, loads the font, lays out the title and the legend, then calls Panel once per
 * chart with a callback that picks which Spread of a cell to plot. Panel goes over the cells
 * twice: first to fix the value axis, then, in the plan's order of levels and profiles, to draw
 * the bars and their marks on it. Nothing is kept between the two charts, so each has its own
 * scale.
 */
#include "app/headless/balance/BalanceOverview.h"

#include "app/headless/balance/BalanceStyle.h"
#include "app/levelmaps/LevelMapRaster.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace app {

using platform::Vec4;
using namespace balance_style;

namespace {

constexpr float WIDTH = 1200.0f;
constexpr float PANEL_HEIGHT = 340.0f;
constexpr float LEFT = 70.0f;
constexpr float RIGHT = 24.0f;
constexpr float HEADER = 70.0f;

// A round step for the value axis: 1, 2 or 5 times a power of ten, giving about five lines.
double Step(double most) {
    // The logarithm of zero is not finite, so a chart with nothing but zeros gets a step of 1
    // here.
    if (most <= 0.0) return 1.0;
    const double raw = most / 5.0;
    // For a span of 850, raw is 170 and power is 100; 1 * 100 is too small, so the step becomes 2
    // * 100 = 200.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw) return m * power;
    }
    return 10.0 * power;
}

} // namespace

void BalanceOverview::Panel(app::LevelMapRaster& raster, float y, const std::string& title,
                            const Figure& figure, bool percent) const {
    const float top = y + 36.0f, bottom = y + PANEL_HEIGHT - 34.0f;
    const float left = LEFT, right = WIDTH - RIGHT;
    raster.FillRect(10.0f, y, WIDTH - 10.0f, y + PANEL_HEIGHT - 6.0f, PANEL);
    raster.Text(left, y + 8.0f, title, 16.0f, INK);
    // The axis spans what is drawn: medians, quartiles and the worst 5 %, below zero too (money
    // of a level goes negative when drops cost more than sales brought).
    double most = 0.0, least = 0.0;
    for (const BalanceSummary::Cell& c : _summary.Cells()) {
        // Turns item counts into percent: with 40 items on the track the divisor is 0.4, so 30
        // kept items plot as 75. A level without items is divided by 1 instead of by zero.
        const double divide = percent && c.itemsOnTrack > 0 ? c.itemsOnTrack / 100.0 : 1.0;
        const Spread& s = figure(c);
        most = std::max({most, s.q3 / divide, s.worst5 / divide});
        least = std::min({least, s.q1 / divide, s.worst5 / divide});
    }
    const double step = Step(most - least);
    // Both ends are whole steps, and high is at least one step, so high - low is never zero in Y.
    // With values from -120 to 730 and a step of 200, the axis runs from -200 to 800.
    const double high = std::max(step, std::ceil(most / step) * step);
    const double low = std::floor(least / step) * step;
    // Pixel rows grow downwards, so low maps to bottom and high to top.
    auto Y = [&](double v) { return bottom - static_cast<float>((v - low) / (high - low)) * (bottom - top); };
    // Adding step again and again gathers rounding error; the small slack keeps the top line from
    // being lost, and the same tolerance finds the zero line.
    for (double v = low; v <= high + 1e-9; v += step) {
        raster.FillRect(left, Y(v) - 0.5f, right, Y(v) + 0.5f, std::fabs(v) < 1e-9 ? INK : GRID);
        const std::string label = percent ? fmt::format("{:g}%", v) : fmt::format("{:g}", v);
        raster.Text(left - 8.0f - raster.TextWidth(label, 12.0f), Y(v) - 7.0f, label, 12.0f, INK);
    }
    const size_t levels = _plan.levels.size(), profiles = _plan.profiles.size();
    const float group = (right - left) / static_cast<float>(levels);
    // Leaves 16 pixels between neighbouring levels and caps the bar width when there are few. Ten
    // levels and three profiles give groups of 110.6 pixels and bars of about 31.5.
    const float bar = std::min(34.0f, (group - 16.0f) / static_cast<float>(profiles));
    for (size_t li = 0; li < levels; ++li) {
        const float gx =
            left + static_cast<float>(li) * group + (group - bar * static_cast<float>(profiles)) / 2;
        const std::string label = fmt::format("level {}", _plan.levels[li]);
        raster.Text(left + static_cast<float>(li) * group + group / 2 - raster.TextWidth(label, 12.0f) / 2,
                    bottom + 8.0f, label, 12.0f, INK);
        for (size_t p = 0; p < profiles; ++p) {
            const BalanceSummary::Cell* c = _summary.Find(_plan.levels[li], _plan.profiles[p].name);
            // A pair without runs leaves its slot blank; the other bars keep their places, since
            // x0 comes from p and not from the number of bars drawn.
            if (c == nullptr || c->runs == 0) continue;
            const double divide = percent && c->itemsOnTrack > 0 ? c->itemsOnTrack / 100.0 : 1.0;
            const Spread& s = figure(*c);
            const float x0 = gx + static_cast<float>(p) * bar, x1 = x0 + bar - 3.0f, mid = (x0 + x1) / 2;
            const Vec4 color = ProfileColor(p);
            raster.FillRect(x0, Y(s.median / divide), x1, Y(0.0), Vec4(color.r, color.g, color.b, 0.85f));
            raster.FillRect(mid - 1.0f, Y(s.q3 / divide), mid + 1.0f, Y(s.q1 / divide), INK);
            raster.FillRect(mid - 5.0f, Y(s.q3 / divide) - 1.0f, mid + 5.0f, Y(s.q3 / divide) + 1.0f, INK);
            raster.FillRect(mid - 5.0f, Y(s.q1 / divide) - 1.0f, mid + 5.0f, Y(s.q1 / divide) + 1.0f, INK);
            raster.FillCircle(mid, Y(s.worst5 / divide), 3.0f, Vec4(0.85f, 0.1f, 0.15f, 1.0f));
        }
    }
}

bool BalanceOverview::Write(const std::filesystem::path& png, std::string& error) const {
    app::LevelMapRaster raster(static_cast<int>(WIDTH), static_cast<int>(HEADER + 2 * PANEL_HEIGHT + 20.0f),
                               PAPER);
    if (!raster.LoadMapFont(error)) return false;
    int runs = 0;
    // The title has room for one number, so it names the largest run count among the cells.
    for (const BalanceSummary::Cell& c : _summary.Cells())
        runs = std::max(runs, c.runs);
    raster.Text(LEFT, 12.0f, fmt::format("Money and items per level, {} runs per profile", runs), 22.0f, INK);
    float x = LEFT;
    for (size_t p = 0; p < _plan.profiles.size(); ++p) {
        raster.FillRect(x, 46.0f, x + 14.0f, 60.0f, ProfileColor(p));
        // Text's return value moves x on, so the next swatch starts after a name of whatever
        // length.
        x += 20.0f + raster.Text(x + 20.0f, 45.0f, _plan.profiles[p].name, 14.0f, INK) + 18.0f;
    }
    raster.Text(x + 10.0f, 47.0f, "bar: median · whiskers: quartiles · red dot: worst 5 %", 12.0f, INK);
    // The reference return type has to be spelled out: without it the lambda would return a copy,
    // and Panel would hold a reference to a temporary that is already gone.
    Panel(
        raster, HEADER, "money of the level",
        [](const BalanceSummary::Cell& c) -> const Spread& { return c.moneyOfLevel; }, false);
    Panel(
        raster, HEADER + PANEL_HEIGHT, "items kept at the finish, share of the level's items",
        [](const BalanceSummary::Cell& c) -> const Spread& { return c.atFinish; }, true);
    return raster.WritePng(png, error);
}

} // namespace app
