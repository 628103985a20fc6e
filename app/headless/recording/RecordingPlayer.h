#pragma once
#include "app/headless/recording/Recording.h"
#include "app/session/GameSession.h"
#include "content/LevelFile.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// Plays a recording on a fresh session up to a moment of its game time, to look at the game there
// (`bakeline shot --recording`): the recording's seed, starting save, screen, frame times and
// pointer input, frame by frame, stopping before the first frame past the moment.
class RecordingPlayer {
public:
    explicit RecordingPlayer(const Recording& recording) : _recording(recording), _cursor(recording) {}

    // Builds the main scene from the levels, which must be those the recording was made on.
    bool Start(std::vector<content::LevelFile> levels, std::string& error);
    // Plays on until `seconds` of game time have passed since the start (or the recording ends).
    // Returns the frames played in all.
    uint64_t PlayUntil(double seconds);

    GameSession& Session() const { return *_session; }

private:
    const Recording& _recording;
    std::unique_ptr<GameSession> _session;
    Recording::FrameCursor _cursor;
    uint64_t _frame = 0;
    size_t _nextInput = 0;
    double _time = 0.0;
};

} // namespace app
