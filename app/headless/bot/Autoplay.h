#pragma once
#include "app/headless/bot/AutoplayBot.h"
#include "app/session/RunProgress.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class World;
}

namespace app {

class GameSession;
class Recording;

// The bot playing a session level after level, frame by frame at a fixed frame time.
class Autoplay {
public:
    // Looks at the world after every frame of the run (pictures of its moments). False stops the run
    // with the message.
    class FrameWatcher {
    public:
        virtual ~FrameWatcher() = default;
        virtual bool AfterFrame(platform::World& world, std::string& error) = 0;
    };

    struct Options {
        int levels = 10;
        double dt = 1.0 / 60.0;
        // A level that has not come back to the start screen after this many seconds of frames is stuck.
        double levelTimeout = 600.0;
        Recording* record = nullptr;
        FrameWatcher* watcher = nullptr;
        std::function<void(const LevelResult& result, int played)> onLevel;
    };

    struct Outcome {
        bool finished = false; // every level asked for was played to the next start screen
        std::string error;
        uint64_t frames = 0;
        double gameSeconds = 0.0;
    };

    Autoplay(GameSession& session, uint64_t botSeed, const PlayerProfile& profile = PlayerProfile::Expert())
        : _session(session), _bot(botSeed, profile) {}

    Outcome Play(const Options& options);
    // One frame: the bot acts, the world runs, the progress is noted. True when a level ended.
    bool Frame(double dt, Recording* record = nullptr);

    AutoplayBot& Bot() { return _bot; }
    RunProgress& Progress() { return _progress; }

private:
    GameSession& _session;
    AutoplayBot _bot;
    RunProgress _progress;
};

} // namespace app
