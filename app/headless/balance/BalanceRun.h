#pragma once
#include "app/headless/balance/BalanceRecord.h"
#include "app/headless/bot/PlayerProfile.h"
#include "content/LevelFile.h"

#include <string>
#include <vector>

namespace app {

class Recording;

// One run of the balance report: a player of one profile plays a stretch of levels on a fresh
// in-memory save (set to start at the first of them), in a world of its own. The levels are only
// read; nothing else is shared, so runs may go on side by side on several threads.
class BalanceRun {
public:
    static constexpr double DT = 1.0 / 60.0;
    // A level that has not come back to the start screen after this much game time is stuck.
    static constexpr double LEVEL_TIMEOUT = 600.0;

    struct Stretch {
        int first = 0; // index of the first level (from 0)
        int count = 1;
    };

    explicit BalanceRun(const std::vector<content::LevelFile>& levels) : _levels(levels) {}

    // Plays the stretch and appends one record per level to `out`. With `recording`, the run is
    // also recorded for `bakeline replay`. False with a message when the scene cannot be built or
    // a level does not end.
    bool Play(const PlayerProfile& profile, int run, uint64_t seed, Stretch stretch,
              std::vector<BalanceRecord>& out, std::string& error, Recording* recording = nullptr) const;

private:
    const std::vector<content::LevelFile>& _levels;
};

} // namespace app
