#pragma once
// The small scene with the two analytics managers, as the main scene has them, on analytics
// services the test chooses: recording ones by default, or the local event file.
#include "game/analytics/FBManager.h"
#include "game/analytics/GAManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingProgressionAnalytics.h"
#include "platform/analytics/RecordingSocialAnalytics.h"
#include "tests/game/support/GameFixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fixture {

struct AnalyticsSetup {
    int levelCount = 1;
    int32_t storedLevel = 0;               // the level index saved by an earlier session
    bool socialAlreadyStarted = false;     // for the recording services only
    std::unique_ptr<Analytics> services{}; // empty: recording services
};

class AnalyticsScene {
public:
    explicit AnalyticsScene(AnalyticsSetup setup = {}) : scene(Levels(setup.levelCount), Services(setup)) {
        // The world's log for the services' own lines, before the managers start them.
        scene.world.GetAnalytics().SetLog(scene.world.GetLog());
        GameObject& managers =
            scene.world.Instantiate(ObjectTemplate("Analytics", [](World& w) -> GameObject& {
                GameObject& o = w.CreateObject("Analytics");
                o.AddComponent<FBManager>();
                o.AddComponent<GAManager>();
                return o;
            }));
        fb = managers.GetComponent<FBManager>();
        ga = managers.GetComponent<GAManager>();
        scene.Step();
    }

    // The recording services (only when the setup gave none).
    RecordingSocialAnalytics& Social() {
        return dynamic_cast<RecordingSocialAnalytics&>(scene.world.GetAnalytics().Social());
    }
    RecordingProgressionAnalytics& Progression() {
        return dynamic_cast<RecordingProgressionAnalytics&>(scene.world.GetAnalytics().Progression());
    }

    // What the "Finish" case of the player's trigger handler sends, in its order.
    void ReportFinish() {
        GAManager::instance(scene.world)->OnLevelComplete(scene.levels->_indexLevel);
        FBManager::instance(scene.world)->OnLevelComplete(scene.levels->_indexLevel);
    }

    std::vector<std::string> InfoLines() {
        std::vector<std::string> lines;
        for (const LogLine& line : scene.world.GetLog().Lines())
            if (line.level == LogLevel::Info) lines.push_back(line.text);
        return lines;
    }
    std::vector<std::string> WarningLines() {
        std::vector<std::string> lines;
        for (const LogLine& line : scene.world.GetLog().Lines())
            if (line.level == LogLevel::Warning) lines.push_back(line.text);
        return lines;
    }

    GameScene scene;
    FBManager* fb = nullptr;
    GAManager* ga = nullptr;

private:
    static std::vector<ObjectTemplate> Levels(int count) {
        std::vector<ObjectTemplate> levels;
        for (int i = 0; i < count; ++i)
            levels.push_back(LevelTemplate("L" + std::to_string(i), {}));
        return levels;
    }
    static WorldServices Services(AnalyticsSetup& setup) {
        WorldServices services = WorldServices::Quiet();
        services.store = std::make_unique<MemoryStore>();
        if (setup.storedLevel != 0) services.store->SetInt(LevelManager::INDEX_KEY, setup.storedLevel);
        services.analytics = std::move(setup.services);
        if (!services.analytics) {
            auto social = std::make_unique<RecordingSocialAnalytics>();
            social->SetInitialized(setup.socialAlreadyStarted);
            services.analytics = std::make_unique<Analytics>(
                std::move(social), std::make_unique<RecordingProgressionAnalytics>());
        }
        return services;
    }
};

} // namespace fixture
