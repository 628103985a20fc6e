/*
 * Composes one picture of a level: the painted map on the left, beside it a strip per profile
 * showing where items were lost, and on the right a chart per profile of the items left at the
 * finish. Write computes the layout and calls the other methods. The strips take their heights
 * from the map painter, so a bar lines up with the track beside it. Bins supplies the averaged
 * losses twice, first to find the common scale and then to draw.
 */
#include "app/headless/balance/BalanceLevelPicture.h"

#include "app/headless/balance/BalanceStyle.h"
#include "app/levelmaps/LevelMapPainter.h"
#include "app/levelmaps/LevelMapRaster.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace app {

using platform::Vec4;
using namespace balance_style;

namespace {

// Both the distance from one strip to the next and the basis of the bar scale; Write also uses it
// to place the charts.
constexpr float STRIP_WIDTH = 130.0f;
constexpr float CHART_WIDTH = 470.0f;
constexpr float CHART_HEIGHT = 150.0f;
constexpr float GAP = 18.0f;
constexpr float TOP = 120.0f;    // the map's title band
constexpr float MARGIN_Z = 6.0f; // the map shows this much track before the start and after the end
constexpr float BIN = 1.0f;      // track units per bar of a strip

} // namespace

// Gives, for each slice of track and each kind of drop, the mean number of items lost per run of
// this profile.
std::vector<std::array<double, BalanceSummary::DROP_KINDS.size()>>
BalanceLevelPicture::Bins(size_t profile) const {
    // A level from 0 to 100 spans -6 to 106 with its margins, which makes 112 bins of one unit.
    const float zMin = _level.startZ - MARGIN_Z;
    const auto count = static_cast<size_t>(std::ceil((_level.endLine + MARGIN_Z - zMin) / BIN));
    std::vector<std::array<double, BalanceSummary::DROP_KINDS.size()>> bins(count);
    for (auto& bin : bins)
        bin.fill(0.0);
    int runs = 0;
    const std::string& name = _plan.profiles[profile].name;
    for (const BalanceRecord& r : _records) {
        if (r.level != _number || r.profile != name) continue;
        // Runs without drops count too, so the mean is over every run of the profile on this
        // level.
        ++runs;
        for (const ItemDrop& d : r.drops) {
            // Rounds down while still a signed number: 2.5 with zMin -6 falls in bin 8, and a drop
            // just before zMin gives -1 and is skipped. A plain cast to an integer would have
            // pulled it into bin 0.
            const double at = std::floor((d.z - zMin) / BIN);
            if (at < 0.0 || at >= static_cast<double>(count)) continue;
            // The last kind also takes drops whose name matches none of the list.
            size_t kind = BalanceSummary::DROP_KINDS.size() - 1;
            for (size_t k = 0; k < BalanceSummary::DROP_KINDS.size(); ++k) {
                if (d.kind == BalanceSummary::DROP_KINDS[k]) kind = k;
            }
            bins[static_cast<size_t>(at)][kind] += d.items;
        }
    }
    // Without runs the bins stay at zero instead of being divided by zero.
    if (runs > 0) {
        for (auto& bin : bins)
            for (double& v : bin)
                v /= runs;
    }
    return bins;
}

void BalanceLevelPicture::Strips(app::LevelMapRaster& raster, const app::LevelMapPainter& map,
                                 float x) const {
    // One scale for every profile of the level, so their strips compare at a glance.
    double most = 0.0;
    for (size_t p = 0; p < _plan.profiles.size(); ++p) {
        for (const auto& bin : Bins(p)) {
            double sum = 0.0;
            for (double v : bin)
                sum += v;
            most = std::max(most, sum);
        }
    }
    // The fullest bin spans 130 - 16 = 114 pixels: if it holds 5.7 items, an item is 20 pixels
    // wide. With no losses at all the scale is 0 and Strip draws no bars.
    const float scale = most > 0.0 ? static_cast<float>((STRIP_WIDTH - 16.0f) / most) : 0.0f;
    for (size_t p = 0; p < _plan.profiles.size(); ++p)
        Strip(raster, map, p, x + static_cast<float>(p) * STRIP_WIDTH, scale);
    raster.Text(x, TOP - 17.0f,
                fmt::format("items lost per run by the metre (bar of {} items = strip width)", Short(most)),
                11.0f, INK);
}

// Draws one profile's column: the track background with its grid, the stacked bars, then the
// figures in the band above the map.
void BalanceLevelPicture::Strip(app::LevelMapRaster& raster, const app::LevelMapPainter& map, size_t profile,
                                float x, float scale) const {
    const float zMin = _level.startZ - MARGIN_Z, zMax = _level.endLine + MARGIN_Z;
    const float x0 = x + 4.0f, x1 = x + STRIP_WIDTH - 4.0f;
    // Greater z lies higher in the picture, so Y(zMax) is the upper edge.
    raster.FillRect(x0, map.Y(zMax), x1, map.Y(zMin), PANEL);
    raster.Frame(x0, map.Y(zMax), x1, map.Y(zMin), 1.0f, FAINT);
    // Starts at the first multiple of 10 inside the range: zMin -6 gives 0, zMin 14 gives 20.
    for (float z = std::ceil(zMin / 10.0f) * 10.0f; z <= zMax; z += 10.0f)
        raster.FillRect(x0, map.Y(z) - 0.5f, x1, map.Y(z) + 0.5f, GRID);
    for (float z : {_level.startZ, _level.endLine})
        raster.FillRect(x0, map.Y(z) - 1.0f, x1, map.Y(z) + 1.0f, FAINT);

    const auto bins = Bins(profile);
    for (size_t b = 0; b < bins.size(); ++b) {
        const float z = zMin + static_cast<float>(b) * BIN;
        // Kinds are stacked from left to right, each beginning where the one before ended.
        float at = x0 + 2.0f;
        for (size_t k = 0; k < bins[b].size(); ++k) {
            const float w = static_cast<float>(bins[b][k]) * scale;
            if (w <= 0.0f) continue;
            // Drawn at least one pixel wide so that a small loss stays visible, while the position
            // advances by the true width and keeps the stack to scale. The inset above and below
            // separates neighbouring bars.
            raster.FillRect(at, map.Y(z + BIN) + 1.0f, at + std::max(w, 1.0f), map.Y(z) - 1.0f, DropColor(k));
            at += w;
        }
    }
    const PlayerProfile& who = _plan.profiles[profile];
    const BalanceSummary::Cell* cell = _summary.Find(_number, who.name);
    raster.Text(x0, 10.0f, who.name, 18.0f, ProfileColor(profile));
    // A profile without a summary for this level still gets its name and bars, but no figures.
    if (cell == nullptr) return;
    double lost = 0.0;
    for (double v : cell->dropsPerRun)
        lost += v;
    raster.Text(x0, 36.0f, fmt::format("{} runs", cell->runs), 12.0f, INK);
    raster.Text(x0, 52.0f, fmt::format("lost {} / run", Short(lost)), 12.0f, INK);
    raster.Text(x0, 68.0f, fmt::format("kept {} of {}", Short(cell->atFinish.median), cell->itemsOnTrack),
                12.0f, INK);
    // The position in dropsPerRun is also the index into DROP_KINDS. On a tie the first kind is
    // named, and a profile that lost nothing gets no such line.
    const auto most = std::max_element(cell->dropsPerRun.begin(), cell->dropsPerRun.end());
    if (*most > 0.0) {
        const auto kind = static_cast<size_t>(most - cell->dropsPerRun.begin());
        raster.Text(x0, 84.0f, fmt::format("most to {}: {}", BalanceSummary::DROP_KINDS[kind], Short(*most)),
                    12.0f, DropColor(kind));
    }
}

// Draws a histogram of the items left at the finish and returns the height used, so the caller can
// place the next chart.
float BalanceLevelPicture::KeptChart(app::LevelMapRaster& raster, size_t profile, int most, float x,
                                     float y) const {
    const PlayerProfile& who = _plan.profiles[profile];
    const BalanceSummary::Cell* cell = _summary.Find(_number, who.name);
    // One slot for each result from 0 to most, so most 12 needs 13.
    std::vector<int> counts(static_cast<size_t>(most) + 1, 0);
    int runs = 0;
    for (const BalanceRecord& r : _records) {
        if (r.level != _number || r.profile != who.name) continue;
        ++runs;
        // KeptCharts has already raised most to the highest result on this level; the clamp keeps
        // the index valid for other callers and for negative values.
        ++counts[static_cast<size_t>(std::clamp(r.atFinish, 0, most))];
    }
    const float left = x + 34.0f, right = x + CHART_WIDTH - 10.0f;
    const float top = y + 24.0f, bottom = y + CHART_HEIGHT - 22.0f;
    raster.FillRect(x, y, x + CHART_WIDTH, y + CHART_HEIGHT, PANEL);
    raster.Text(x + 8.0f, y + 4.0f, who.name, 14.0f, ProfileColor(profile));
    if (cell != nullptr)
        raster.Text(x + 80.0f, y + 6.0f,
                    fmt::format("median {} · quartiles {}-{} · worst 5 % at {} or fewer",
                                Short(cell->atFinish.median), Short(cell->atFinish.q1),
                                Short(cell->atFinish.q3), Short(cell->atFinish.worst5)),
                    12.0f, INK);
    // At least 1, so that a profile without runs does not lead to a division by zero.
    const int tallest = std::max(1, *std::max_element(counts.begin(), counts.end()));
    // The bars share 470 - 34 - 10 = 426 pixels: with most 19 there are 20 slots of 21.3 pixels.
    const float slot = (right - left) / static_cast<float>(most + 1);
    for (int n = 0; n <= most; ++n) {
        // Heights are relative to the tallest bar, not to the number of runs. The percentage drawn
        // at the top left says what full height stands for.
        const float h =
            (bottom - top) * static_cast<float>(counts[static_cast<size_t>(n)]) / static_cast<float>(tallest);
        const float sx = left + static_cast<float>(n) * slot;
        if (h > 0.0f) raster.FillRect(sx + 1.0f, bottom - h, sx + slot - 1.0f, bottom, ProfileColor(profile));
        // Every fifth number is labelled, and the last one too: most 12 gives 0, 5, 10 and 12.
        if (n % 5 == 0 || n == most) {
            const std::string label = std::to_string(n);
            raster.Text(sx + slot / 2 - raster.TextWidth(label, 11.0f) / 2, bottom + 4.0f, label, 11.0f, INK);
        }
    }
    raster.FillRect(left, bottom, right, bottom + 1.0f, INK);
    // A value is placed at the middle of its slot, so 3 lies 3.5 slots in, and a median of 3.5
    // falls on the border between two bars.
    if (cell != nullptr && runs > 0) {
        // The quartiles as a band over the bars, the median as a line through it.
        auto at = [&](double v) { return left + (static_cast<float>(v) + 0.5f) * slot; };
        raster.FillRect(at(cell->atFinish.q1), top - 6.0f, at(cell->atFinish.q3) + 1.0f, top - 2.0f, FAINT);
        raster.FillRect(at(cell->atFinish.median) - 1.0f, top - 8.0f, at(cell->atFinish.median) + 1.0f,
                        bottom, INK);
        raster.FillRect(at(cell->atFinish.worst5) - 0.5f, top - 8.0f, at(cell->atFinish.worst5) + 0.5f,
                        bottom, Vec4(0.85f, 0.2f, 0.25f, 0.8f));
    }
    // Whole-number division rounds down: 7 of 30 runs shows as 23%.
    const std::string share = fmt::format("{}%", runs > 0 ? 100 * tallest / runs : 0);
    raster.Text(x + 4.0f, top - 4.0f, share, 10.0f, FAINT);
    return CHART_HEIGHT;
}

float BalanceLevelPicture::KeptCharts(app::LevelMapRaster& raster, float x, float y) const {
    raster.Text(x, y, "items kept at the finish (share of runs; line: median, red: worst 5 %)", 13.0f, INK);
    y += 22.0f;
    // One horizontal range for all profiles, so their charts can be compared. It starts from the
    // items on the level and grows if a run finished with more.
    int most = static_cast<int>(_level.items.size());
    for (const BalanceRecord& r : _records) {
        if (r.level == _number) most = std::max(most, r.atFinish);
    }
    // Each chart moves y down by 150 + 8 pixels.
    for (size_t p = 0; p < _plan.profiles.size(); ++p)
        y += KeptChart(raster, p, most, x, y) + 8.0f;
    return y;
}

bool BalanceLevelPicture::Write(const std::filesystem::path& png, std::string& error) const {
    app::LevelMapPainter map(_level, _level.startZ);
    // The font is loaded before Paint, so it is there when the map is painted.
    if (!map.Raster().LoadMapFont(error)) return false;
    map.Paint();
    const app::LevelMapRaster& painted = map.Raster();
    // With a map 400 pixels wide and three profiles, the strips begin at 418 and the charts at 418
    // + 390 + 18 = 826.
    const float strips = static_cast<float>(painted.Width()) + GAP;
    const float charts = strips + static_cast<float>(_plan.profiles.size()) * STRIP_WIDTH + GAP;
    // Three profiles need 120 + 30 + 3 * 158 + 80 = 704 pixels; the last 80 leave room for the
    // legend below the charts.
    const float chartsHeight =
        TOP + 30.0f + static_cast<float>(_plan.profiles.size()) * (CHART_HEIGHT + 8.0f) + 80.0f;
    // As tall as the larger of map and charts, so neither is cut off.
    app::LevelMapRaster raster(static_cast<int>(charts + CHART_WIDTH + GAP),
                               std::max(painted.Height(), static_cast<int>(chartsHeight)), PAPER);
    // This raster is separate from the painter's and needs the font loaded for itself.
    if (!raster.LoadMapFont(error)) return false;
    // Copied to the origin without scaling, so the heights the painter reports hold in this
    // picture too. Strips depends on that.
    raster.Draw(painted, 0, 0);
    Strips(raster, map, strips);
    const float below = KeptCharts(raster, charts, TOP);
    raster.Text(charts, below + 10.0f, "what took the items (strips):", 13.0f, INK);
    DropLegend(raster, charts, below + 30.0f, CHART_WIDTH);
    return raster.WritePng(png, error);
}

} // namespace app
