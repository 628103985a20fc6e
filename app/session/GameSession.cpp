/*
 * Wraps a world with the services a run was set up with, and passes what the world produces on to
 * the caller. The setup is turned into services before the world exists; then Build fills the
 * scene, Step advances it and Quit settles the save. Log lines leave by one of two ways that share
 * a single buffer: the sink, after Build and each Step, or TakeEvents. The record getters find out
 * by a cast which services are recording ones, and yield null for the others, so TakeEvents simply
 * skips those.
 */
#include "app/session/GameSession.h"

#include "app/session/WorldLogHaptics.h"
#include "game/money/CoinsManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingProgressionAnalytics.h"
#include "platform/analytics/RecordingSocialAnalytics.h"
#include "platform/audio/AudioFacility.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/audio/SilentAudio.h"
#include "platform/feedback/HapticsFacility.h"
#include "platform/feedback/RecordingHaptics.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"

namespace app {

namespace {

// Moves the store and the back ends out of the setup but leaves the rest in place, so the
// constructor can still read the warnings afterwards.
platform::WorldServices MakeServices(SessionSetup& setup) {
    platform::WorldServices services;
    services.seed = setup.seed;
    services.echoLog = false; // the session hands the lines on itself
    // Filled in first because the haptics facility below dereferences the store.
    if (!setup.store) setup.store = std::make_unique<platform::MemoryStore>();
    std::unique_ptr<platform::Haptics> backEnd = std::move(setup.hapticsBackEnd);
    // A back end handed in wins over the recording flag; with neither, haptics go to the log.
    if (!backEnd && setup.recordHaptics) backEnd = std::make_unique<platform::RecordingHaptics>();
    if (!backEnd) backEnd = std::make_unique<WorldLogHaptics>();
    // The facility keeps a reference to the store, which the world takes over without moving it.
    services.haptics = std::make_unique<platform::HapticsFacility>(std::move(backEnd), *setup.store);
    services.store = std::move(setup.store);
    if (setup.audioBackEnd) {
        services.audio = std::move(setup.audioBackEnd);
    } else if (setup.recordSound) {
        services.audio = std::make_unique<platform::RecordingAudio>();
    } else {
        services.audio = std::make_unique<platform::SilentAudio>();
    }
    if (!setup.analyticsFolder.empty()) {
        services.analytics = platform::Analytics::WithEventFile(setup.analyticsFolder);
    } else {
        services.analytics = std::make_unique<platform::Analytics>();
    }
    return services;
}

// Looks through the facility to the back end it wraps, since a cast on the facility itself would
// never find the recording or logging type.
platform::Haptics& BackEndOf(platform::Haptics& haptics) {
    if (auto* facility = dynamic_cast<platform::HapticsFacility*>(&haptics)) return facility->BackEnd();
    return haptics;
}

} // namespace

GameSession::GameSession(SessionSetup setup) {
    _ownedWorld = std::make_unique<platform::World>(MakeServices(setup));
    _world = _ownedWorld.get();
    // The log belongs to the world, so this back end can only be connected once the world has been
    // built.
    if (auto* lines = dynamic_cast<WorldLogHaptics*>(&BackEndOf(_world->GetHaptics())))
        lines->Attach(_world->GetLog());
    for (const std::string& warning : setup.warnings)
        _world->GetLog().Warning(warning);
}

// Works on a world made elsewhere: no services are set up here, and the untyped owner is held so
// that whatever keeps the world alive stays alive with the session.
GameSession::GameSession(std::shared_ptr<void> owner, platform::World& world)
    : _owner(std::move(owner)), _world(&world) {}

GameSession::~GameSession() = default;

std::vector<std::string> GameSession::Build(const SceneBuilder& builder) {
    std::vector<std::string> problems = builder(*_world);
    if (platform::RecordingSocialAnalytics* social = SocialRecord()) {
        // The check keeps a second Build from completing the recorder's initialisation again.
        if (!social->IsInitialized()) social->CompleteInit(true);
    }
    DrainLog();
    return problems;
}

void GameSession::Step(double dt) {
    _world->Step(dt);
    DrainLog();
}

bool GameSession::Quit() {
    // Paid before the flush so that the owed coins are part of what is written; the result tells
    // whether that write succeeded.
    game::CoinsManager::PayOwedAtOnce(*_world);
    return _world->GetStore().Flush();
}

void GameSession::DrainLog() {
    // Without a sink the lines stay in the world's log, where TakeEvents can collect them later.
    if (!_logSink || _world->GetLog().Lines().empty()) return;
    for (const platform::LogLine& line : _world->GetLog().TakeLines())
        _logSink(line);
}

platform::RecordingHaptics* GameSession::HapticsRecord() const {
    return dynamic_cast<platform::RecordingHaptics*>(&BackEndOf(_world->GetHaptics()));
}

platform::RecordingSocialAnalytics* GameSession::SocialRecord() const {
    return dynamic_cast<platform::RecordingSocialAnalytics*>(_world->GetAnalytics().social.get());
}

platform::RecordingProgressionAnalytics* GameSession::ProgressionRecord() const {
    return dynamic_cast<platform::RecordingProgressionAnalytics*>(_world->GetAnalytics().progression.get());
}

platform::RecordingAudio* GameSession::SoundRecord() const {
    return dynamic_cast<platform::RecordingAudio*>(&_world->GetAudio().BackEnd());
}

// Empties every record it reads, so each call returns only what happened since the last one.
// Events are grouped by kind, and the order between, say, a sound and a haptic is not kept.
GameSession::Events GameSession::TakeEvents() {
    Events events;
    if (platform::RecordingAudio* sound = SoundRecord()) {
        for (const platform::RecordingAudio::Played& played : sound->TakePlayed())
            events.sounds.emplace_back(platform::SoundCueName(played.cue));
    }
    if (platform::RecordingHaptics* haptics = HapticsRecord()) {
        events.haptics.reserve(haptics->entries.size());
        for (const platform::RecordingHaptics::Entry& e : haptics->entries) {
            // Clips are marked with a prefix, which sets them apart from the plain names of
            // presets.
            events.haptics.push_back(e.isClip ? "clip " + e.clip
                                              : std::string(platform::HapticPresetName(e.preset)));
        }
        haptics->entries.clear();
    }
    if (platform::RecordingSocialAnalytics* social = SocialRecord()) {
        using Kind = platform::RecordingSocialAnalytics::CallKind;
        for (const auto& call : social->calls) {
            nlohmann::json entry{{"service", "social"}};
            if (call.kind == Kind::Init) entry["call"] = "init";
            if (call.kind == Kind::ActivateApp) entry["call"] = "activateApp";
            if (call.kind == Kind::LogAppEvent) {
                entry["call"] = "appEvent";
                entry["event"] = call.eventName;
                entry["parameters"] = call.parameters;
                // The key is left out when the call carried no value, so a reader can tell that
                // from a value of 0.
                if (call.valueToSum) entry["valueToSum"] = *call.valueToSum;
            }
            events.analytics.push_back(std::move(entry));
        }
        social->calls.clear();
    }
    if (platform::RecordingProgressionAnalytics* progression = ProgressionRecord()) {
        using Kind = platform::RecordingProgressionAnalytics::CallKind;
        for (const auto& call : progression->calls) {
            nlohmann::json entry{{"service", "progression"}};
            if (call.kind == Kind::Initialize) entry["call"] = "initialize";
            if (call.kind == Kind::ProgressionEvent) {
                entry["call"] = "progressionEvent";
                entry["status"] = std::string(platform::ProgressionStatusName(call.status));
                entry["progression"] = call.progression;
            }
            events.analytics.push_back(std::move(entry));
        }
        progression->calls.clear();
    }
    // With a sink set, Build and Step have already handed their lines over, so only lines logged
    // since then remain here.
    events.log = _world->GetLog().TakeLines();
    return events;
}

} // namespace app
