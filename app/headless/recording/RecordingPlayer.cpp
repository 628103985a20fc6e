/*
 * Rebuilds a session from a recording's seed, save and screen, then steps it one recorded frame at
 * a time. Start has to come first, since PlayUntil and Session dereference the session it creates.
 * The frame number, the next input's index and the elapsed time are kept between calls, so a later
 * PlayUntil goes on from where the last one stopped and cannot go back.
 */
#include "app/headless/recording/RecordingPlayer.h"

#include "app/headless/recording/Recording.h"
#include "app/session/MainSceneBridge.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"

#include <fmt/format.h>

namespace app {

bool RecordingPlayer::Start(std::vector<content::LevelFile> levels, std::string& error) {
    std::vector<std::string> names;
    names.reserve(levels.size());
    for (const content::LevelFile& level : levels)
        names.push_back(level.name);
    // The comparison covers order as well as content, so the same levels in another order are
    // refused.
    if (names != _recording.levels) {
        error = fmt::format("the recording was made on other levels ({}) than these ({})",
                            fmt::join(_recording.levels, ", "), fmt::join(names, ", "));
        return false;
    }
    SessionSetup setup;
    setup.seed = _recording.seed;
    auto store = std::make_unique<platform::MemoryStore>();
    for (const auto& [key, value] : _recording.save.items()) {
        if (value.is_string()) {
            store->SetString(key, value.get<std::string>());
        } else {
            store->SetInt(key, value.get<int32_t>());
        }
    }
    store->Flush();
    setup.store = std::move(store);
    _session = std::make_unique<GameSession>(std::move(setup));
    _session->GetWorld().Input().screenSize = _recording.screen;
    const std::vector<std::string> problems = _session->Build(scene::MainScene(std::move(levels)));
    if (!problems.empty()) {
        error = "scene: " + problems.front();
        return false;
    }
    return true;
}

// With frames of 0.25 s and a moment of 0.6, two frames run, because a third would end at 0.75. A
// moment already passed plays nothing and returns the same total.
uint64_t RecordingPlayer::PlayUntil(double seconds) {
    platform::World& world = _session->GetWorld();
    const std::vector<Recording::Input>& input = _recording.input;
    // A little slack, so that a moment a whole number of frames away is reached and not missed by
    // the rounding of the frame times' sum.
    while (!_cursor.AtEnd() && _time + _cursor.Dt() <= seconds + 1e-9) {
        // Input goes in before its frame's step. The match is by equality, so the list must be in
        // ascending frame order: an entry for a frame already passed would hold back those behind
        // it.
        for (; _nextInput < input.size() && input[_nextInput].frame == _frame; ++_nextInput)
            world.Input().Push(input[_nextInput].event);
        const double dt = _cursor.Dt();
        _time += dt;
        _session->Step(dt);
        _cursor.Advance();
        ++_frame;
    }
    return _frame;
}

} // namespace app
