#pragma once
#include "app/session/RunProgress.h"
#include "content/LevelFile.h"
#include "platform/core/Log.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

class GameSession;
class Recording;

// Plays a recording again on a fresh world: the same seed, the same save to start from, the same
// screen, frame times and pointer input. Then compares the state the world ends in with the one
// the recording ended in; every difference is named.
class Replay {
public:
    struct Outcome {
        bool matches = false;
        uint64_t frames = 0;
        std::vector<std::string> messages; // why it could not run, or what differs
    };

    explicit Replay(const Recording& recording);
    ~Replay();

    void SetLogSink(std::function<void(const platform::LogLine&)> sink) { _logSink = std::move(sink); }
    std::function<void(const LevelResult& result, int played)> onLevel;

    // Builds the main scene from the levels and plays every recorded frame.
    Outcome Run(std::vector<content::LevelFile> levels);
    // The same on a scene of the caller's making (tests).
    Outcome Run(const std::function<std::vector<std::string>(platform::World&)>& builder);

    // The session after Run, for a closer look.
    GameSession* Session() const { return _session.get(); }

private:
    const Recording& _recording;
    std::unique_ptr<GameSession> _session;
    std::function<void(const platform::LogLine&)> _logSink;
};

} // namespace app
