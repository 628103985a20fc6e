#pragma once
#include "platform/audio/AudioBackEnd.h"
#include "platform/core/Log.h"
#include "platform/feedback/Haptics.h"
#include "platform/store/Store.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class RecordingAudio;
class RecordingHaptics;
class RecordingProgressionAnalytics;
class RecordingSocialAnalytics;
class World;
} // namespace platform

namespace app {

// What a session's world runs on.
struct SessionSetup {
    uint64_t seed = 1;
    // Empty: an in-memory store.
    std::unique_ptr<platform::Store> store;
    // Set: both analytics services write the event file in that folder (a real run). Empty: the
    // recording services, so nothing leaves the machine and the driver can report the events.
    std::filesystem::path analyticsFolder;
    // Haptics through the facility over a recording back end (driver, tests) or log lines (runs),
    // or over this back end when one is given (benchmarks).
    bool recordHaptics = false;
    std::unique_ptr<platform::Haptics> hapticsBackEnd;
    // Where the sound goes: this back end when given (a device), else a record of the cues played
    // when recordSound is set (the driver, tests), else nowhere.
    std::unique_ptr<platform::AudioBackEnd> audioBackEnd;
    bool recordSound = false;
    // Warnings from opening the save, logged once the world exists.
    std::vector<std::string> warnings;
};

// A world being played headless: it is stepped frame by frame, and what it gave out (haptics,
// analytics events, log lines) can be taken since the last look.
class GameSession {
public:
    using SceneBuilder = std::function<std::vector<std::string>(platform::World&)>;

    explicit GameSession(SessionSetup setup);
    // Plays on a world someone else built and owns; owner keeps it alive.
    GameSession(std::shared_ptr<void> owner, platform::World& world);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    platform::World& GetWorld() const { return *_world; }

    // Builds the scene into the world; returns the wiring problems (empty: sound). The recording
    // social service is then answered as a live one would, so the game sees it started.
    std::vector<std::string> Build(const SceneBuilder& builder);

    void Step(double dt);
    // The session is over (the player left, the script or the run ended): coins still in the air
    // are paid at once, then the save has its last write. False when the store refused it; its
    // LastError says why.
    bool Quit();

    // Every log line goes to the sink after the frame that wrote it (and is then dropped) instead
    // of waiting for TakeEvents.
    void SetLogSink(std::function<void(const platform::LogLine&)> sink) { _logSink = std::move(sink); }

    struct Events {
        std::vector<std::string> haptics; // preset names, "clip NAME" for clips
        std::vector<std::string> sounds;  // cue names, known only on the recording back end
        nlohmann::json analytics = nlohmann::json::array();
        std::vector<platform::LogLine> log;
    };
    // What happened since the last call, taken out of the recording back ends (haptics and
    // analytics are known only on those) and the log: nothing handed out is kept.
    Events TakeEvents();

    platform::RecordingHaptics* HapticsRecord() const;
    platform::RecordingAudio* SoundRecord() const;
    platform::RecordingSocialAnalytics* SocialRecord() const;
    platform::RecordingProgressionAnalytics* ProgressionRecord() const;

private:
    void DrainLog();

    std::unique_ptr<platform::World> _ownedWorld;
    std::shared_ptr<void> _owner;
    platform::World* _world = nullptr;
    std::function<void(const platform::LogLine&)> _logSink;
};

} // namespace app
