#pragma once
#include "app/headless/balance/BalanceFolder.h"
#include "app/headless/balance/BalanceKeeper.h"
#include "app/headless/balance/BalanceSummary.h"
#include "content/LevelFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The made report beside the run data: `summary.json` and `summary.txt` (level by level and
// profile by profile), a picture per level (`level07.png`), the overview `money.png`, and
// `index.html` that shows them together with the summary table and the kept recordings.
class BalanceReport {
public:
    static constexpr const char* SUMMARY = "summary.json";

    BalanceReport(const std::vector<content::LevelFile>& levels, const BalanceFolder::Data& data)
        : _levels(levels), _data(data), _summary(BalanceSummary::Of(data.plan, data.records)) {}

    const BalanceSummary& Summary() const { return _summary; }

    // The pictures are drawn on up to `threads` threads. The names of the files written are added
    // to `written`.
    bool Write(const std::filesystem::path& folder, int threads, const std::vector<BalanceKeeper::Kept>& kept,
               std::vector<std::string>& written, std::string& error) const;

    static std::string LevelPicture(int level);

private:
    bool Pictures(const std::filesystem::path& folder, int threads, std::vector<std::string>& written,
                  std::string& error) const;
    std::string Page(const std::vector<BalanceKeeper::Kept>& kept) const;

    const std::vector<content::LevelFile>& _levels;
    const BalanceFolder::Data& _data;
    BalanceSummary _summary;
};

} // namespace app
