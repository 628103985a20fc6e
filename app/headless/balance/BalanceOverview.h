#pragma once
#include "app/headless/balance/BalancePlan.h"
#include "app/headless/balance/BalanceSummary.h"

#include <filesystem>
#include <functional>
#include <string>

namespace app {

class LevelMapRaster;

// The report's overview: level by level, for every profile, the money of the level (and below it
// the share of the level's items kept at the finish) as bars of the median with the quartiles as
// whiskers and a tick at the worst 5 %.
class BalanceOverview {
public:
    BalanceOverview(const BalancePlan& plan, const BalanceSummary& summary)
        : _plan(plan), _summary(summary) {}

    bool Write(const std::filesystem::path& png, std::string& error) const;

private:
    using Figure = std::function<const Spread&(const BalanceSummary::Cell&)>;
    void Panel(app::LevelMapRaster& raster, float y, const std::string& title, const Figure& figure,
               bool percent) const;

    const BalancePlan& _plan;
    const BalanceSummary& _summary;
};

} // namespace app
