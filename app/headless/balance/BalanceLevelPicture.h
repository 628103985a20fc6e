#pragma once
#include "app/headless/balance/BalancePlan.h"
#include "app/headless/balance/BalanceRecord.h"
#include "app/headless/balance/BalanceSummary.h"
#include "content/LevelFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace app {

class LevelMapRaster;
class LevelMapPainter;

// The picture of one level in the balance report: the level's map, beside it one strip per profile
// of where along the track the stack lost items and to what (bars by the metre, coloured by the
// kind of piece, in items per run), and the spread of items kept at the finish, profile by profile.
class BalanceLevelPicture {
public:
    BalanceLevelPicture(const content::LevelFile& level, int number, const BalancePlan& plan,
                        const std::vector<BalanceRecord>& records, const BalanceSummary& summary)
        : _level(level), _number(number), _plan(plan), _records(records), _summary(summary) {}

    bool Write(const std::filesystem::path& png, std::string& error) const;

private:
    void Strips(app::LevelMapRaster& raster, const app::LevelMapPainter& map, float x) const;
    void Strip(app::LevelMapRaster& raster, const app::LevelMapPainter& map, size_t profile, float x,
               float scale) const;
    // Items lost per run, metre by metre from the map's first z, kind by kind.
    std::vector<std::array<double, BalanceSummary::DROP_KINDS.size()>> Bins(size_t profile) const;
    float KeptCharts(app::LevelMapRaster& raster, float x, float y) const;
    float KeptChart(app::LevelMapRaster& raster, size_t profile, int most, float x, float y) const;

    const content::LevelFile& _level;
    int _number;
    const BalancePlan& _plan;
    const std::vector<BalanceRecord>& _records;
    const BalanceSummary& _summary;
};

} // namespace app
