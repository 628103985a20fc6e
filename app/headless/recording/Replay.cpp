/*
 * Replays a recording from its first frame to its last on a new session, then compares the final
 * state with the recorded one as JSON. Both Run overloads meet in the one that takes a builder;
 * the other first checks the level names and then hands over the main scene's builder. The session
 * stays available after the run until another Run replaces it. The log sink and onLevel have to be
 * set before Run to see all of it.
 */
#include "app/headless/recording/Replay.h"

#include "app/headless/recording/Recording.h"
#include "app/session/GameSession.h"
#include "app/session/MainSceneBridge.h"
#include "app/session/SceneQuery.h"
#include "platform/core/JsonText.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"

#include <fmt/format.h>

namespace app {

namespace {

constexpr size_t MAX_DIFFERENCES = 20;

std::unique_ptr<platform::Store> StoreOf(const nlohmann::json& save) {
    auto store = std::make_unique<platform::MemoryStore>();
    for (const auto& [key, value] : save.items()) {
        if (value.is_string()) {
            store->SetString(key, value.get<std::string>());
        } else {
            store->SetInt(key, value.get<int32_t>()); // checked to fit when the recording was read
        }
    }
    store->Flush();
    return store;
}

// A path may exist in just one of the two documents, so absence has its own text. A value of 130
// bytes shows its first 117 and three dots, 120 in all.
std::string Shown(const nlohmann::json& document, const nlohmann::json::json_pointer& path) {
    if (!document.contains(path)) return "(nothing)";
    std::string text = platform::JsonText::Write(document.at(path));
    return text.size() > 120 ? text.substr(0, 117) + "..." : text;
}

} // namespace

Replay::Replay(const Recording& recording) : _recording(recording) {}
// Defined here because the header only declares GameSession, and the unique_ptr needs the full
// type to delete it.
Replay::~Replay() = default;

Replay::Outcome Replay::Run(std::vector<content::LevelFile> levels) {
    std::vector<std::string> names;
    names.reserve(levels.size());
    for (const content::LevelFile& level : levels)
        names.push_back(level.name);
    if (names != _recording.levels) {
        Outcome outcome;
        outcome.messages.push_back(fmt::format("the recording was made on other levels ({}) than these ({})",
                                               fmt::join(_recording.levels, ", "), fmt::join(names, ", ")));
        // The outcome still has matches false and zero frames, so a refused run cannot pass for a
        // matching one.
        return outcome;
    }
    return Run(scene::MainScene(std::move(levels)));
}

Replay::Outcome Replay::Run(const std::function<std::vector<std::string>(platform::World&)>& builder) {
    Outcome outcome;
    SessionSetup setup;
    setup.seed = _recording.seed;
    setup.store = StoreOf(_recording.save);
    _session = std::make_unique<GameSession>(std::move(setup));
    // The sink is in place before Build, so lines logged while the scene is built reach it too.
    if (_logSink) _session->SetLogSink(_logSink);
    platform::World& world = _session->GetWorld();
    world.Input().screenSize = _recording.screen;
    const std::vector<std::string> problems = _session->Build(builder);
    if (!problems.empty()) {
        for (const std::string& p : problems)
            outcome.messages.push_back("scene: " + p);
        return outcome;
    }

    RunProgress progress;
    size_t next = 0;
    uint64_t frame = 0;
    for (const Recording::FrameRun& run : _recording.Frames()) {
        for (uint64_t i = 0; i < run.count; ++i, ++frame) {
            // Events recorded for this frame are pushed before its step, in list order. `next`
            // runs on across the frame runs, as does `frame`, which counts from the start of the
            // recording and not of the run.
            for (; next < _recording.input.size() && _recording.input[next].frame == frame; ++next)
                world.Input().Push(_recording.input[next].event);
            _session->Step(run.dt);
            ++outcome.frames;
            // The number passed along counts the result being reported, so the first call gets 1.
            if (progress.Observe(world) && onLevel)
                onLevel(progress.Levels().back(), static_cast<int>(progress.Levels().size()));
        }
    }

    nlohmann::json final = query::State(world);
    // The store's entries join the state, so a difference in what was saved counts as a mismatch
    // too.
    final["store"] = query::StoreEntries(world.GetStore());
    // The patch lists the steps that turn the recorded state into the replayed one, so an empty
    // patch means the two are equal.
    const nlohmann::json patch = nlohmann::json::diff(_recording.final, final);
    outcome.matches = patch.empty();
    for (const nlohmann::json& op : patch) {
        // With 25 differences, 20 are listed and one more message says that 5 are left.
        if (outcome.messages.size() == MAX_DIFFERENCES) {
            outcome.messages.push_back(
                fmt::format("... and {} more differences", patch.size() - MAX_DIFFERENCES));
            break;
        }
        const nlohmann::json::json_pointer path(op["path"].get<std::string>());
        outcome.messages.push_back(fmt::format("{}: recorded {}, replayed {}", path.to_string(),
                                               Shown(_recording.final, path), Shown(final, path)));
    }
    return outcome;
}

} // namespace app
