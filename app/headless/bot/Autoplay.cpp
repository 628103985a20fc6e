#include "app/headless/bot/Autoplay.h"

#include "app/headless/recording/Recording.h"
#include "app/session/GameSession.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace app {

namespace {

// Frames a level may take. The options are checked where they are read; this keeps the count
// defined for any pair of numbers: a NaN, an infinity or a zero frame time gives a run that cannot
// get anywhere, and it is stopped at once.
uint64_t FramesAllowed(double timeout, double dt) {
    constexpr double MOST = 1e15; // frames: far past any run, well inside the integer
    const double frames = timeout / dt;
    if (!std::isfinite(frames) || frames <= 0.0) return 1;
    return static_cast<uint64_t>(std::min(frames, MOST)) + 1;
}

} // namespace

bool Autoplay::Frame(double dt, Recording* record) {
    platform::World& world = _session.GetWorld();
    _bot.Act(world, dt);
    _session.Step(dt);
    if (record != nullptr) record->Capture(world, dt);
    return _progress.Observe(world);
}

Autoplay::Outcome Autoplay::Play(const Options& options) {
    Outcome outcome;
    platform::World& world = _session.GetWorld();
    const double begin = world.GetTime().time;
    // Counted in frames, not game time: a world whose time scale is 0 must not hold the run forever.
    uint64_t framesWaiting = 0;
    const uint64_t framesAllowed = FramesAllowed(options.levelTimeout, options.dt);
    int played = 0;
    while (played < options.levels) {
        const bool ended = Frame(options.dt, options.record);
        ++outcome.frames;
        ++framesWaiting;
        if (options.watcher != nullptr && !options.watcher->AfterFrame(world, outcome.error)) break;
        if (ended) {
            ++played;
            framesWaiting = 0;
            if (options.onLevel) options.onLevel(_progress.Levels().back(), played);
            continue;
        }
        if (framesWaiting > framesAllowed) {
            outcome.error =
                fmt::format("level {} of the run did not end within {:.0f} s of game time (the bot "
                            "was at: {})",
                            played + 1, options.levelTimeout, _bot.Doing());
            break;
        }
    }
    outcome.finished = played == options.levels;
    outcome.gameSeconds = world.GetTime().time - begin;
    return outcome;
}

} // namespace app
