#pragma once
#include <cstdint>

namespace platform {
class World;
}

namespace app {

// Follows a level as it is played and says when it reaches the moments worth a picture: the start
// screen settled, the character halfway to the end line, the finish view with the sell button up,
// the elevator stopped at its height, and the win screen ready to be claimed. Each moment is
// reported once per visit of the level; a level that is played again starts a new visit.
class RunMoments {
public:
    enum class Moment { None = 0, Start, MidRun, Finish, Elevator, Win };
    static constexpr int COUNT = 5;
    // The start screen has no motion of its own, but the bot waits a little before tapping.
    static constexpr double START_SETTLE_SECONDS = 0.25;

    // "start", "run", "finish", "elevator", "win" ("" for None).
    static const char* Name(Moment moment);

    // Looks at the world after a frame: the moment that frame shows, or None.
    Moment Observe(platform::World& world);

    // The level the moments belong to, as players count (1 for the first); 0 before it is known.
    int Level() const { return _level; }

private:
    void BeginVisit(platform::World& world);
    bool Taken(Moment moment) const;
    bool Take(Moment moment);

    int _lastState = -1;
    double _stateSince = 0.0;
    int _level = 0;
    uint32_t _taken = 0; // one bit per moment of this visit
    bool _visiting = false;
    float _runStartZ = 0.0f;
    bool _runStartKnown = false;
};

} // namespace app
