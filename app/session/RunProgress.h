#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class World;
}

namespace app {

// One level played to its end: what the run brought to the finish and what it paid.
struct LevelResult {
    int level = 0;         // the level's index (0-based, as the game keeps it)
    int itemsAtFinish = 0; // the stack when the finish line was crossed
    int moneyOfLevel = 0;  // the money of the level taken at the elevator
    int elevator = 0;      // the elevator's height
    int payout = 0;        // what the coins of the win screen paid into the wallet
    int wallet = 0;        // the wallet back on the start screen
    bool zone1 = false;    // café zones bought by then
    bool zone2 = false;
    double seconds = 0.0; // game time from the start tap to the next start screen
};

// Follows the game from frame to frame and notes each level as it is played: the start tap, the
// finish line, the win screen and the return to the start screen of the next level.
class RunProgress {
public:
    // Looks at the world after a frame. True when a level has just been completed.
    bool Observe(platform::World& world);

    const std::vector<LevelResult>& Levels() const { return _levels; }
    // Game time spent since the current level's run began (0 before its start tap).
    double SecondsOnLevel(platform::World& world) const;
    bool InRun() const { return _inRun; }

    // "level 3/10 (index 2): 9 items at the finish, money of the level 58, elevator 6, payout 58,
    //  wallet 171, zones bought: zone 1"
    static std::string Line(const LevelResult& result, int played, int total);
    std::string Summary(double wallSeconds, double gameSeconds, int skinsBought) const;

private:
    int _lastState = -1;
    bool _inRun = false;
    bool _won = false;
    double _runStart = 0.0;
    int64_t _paidAtWin = 0;
    LevelResult _current;
    std::vector<LevelResult> _levels;
};

} // namespace app
