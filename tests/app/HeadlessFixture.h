#pragma once
// Sessions for the headless front end's tests: the real main scene with the shipped levels on
// recording back ends, and the small scene with the finish area for what needs no levels.
#include "app/session/GameSession.h"
#include "app/session/MainSceneBridge.h"
#include "tests/game/support/FinishFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace headless {

// The main scene on an empty in-memory save, recording haptics and analytics. Empty (with the
// test failed) when the scene or its levels cannot be built.
inline std::unique_ptr<app::GameSession> MainSession(uint64_t seed = 1) {
    app::scene::Levels levels = app::scene::LoadLevels(app::scene::LevelsFolder());
    EXPECT_TRUE(levels.errors.empty()) << levels.errors.front();
    if (levels.files.empty()) return nullptr;
    app::SessionSetup setup;
    setup.seed = seed;
    setup.recordHaptics = true;
    setup.recordSound = true;
    auto session = std::make_unique<app::GameSession>(std::move(setup));
    const std::vector<std::string> problems = session->Build(app::scene::MainScene(std::move(levels.files)));
    EXPECT_TRUE(problems.empty()) << problems.front();
    return problems.empty() ? std::move(session) : nullptr;
}

// The small scene with its finish area, played through a session.
struct FinishSession {
    std::shared_ptr<fixture::FinishScene> scene = std::make_shared<fixture::FinishScene>();
    app::GameSession session{scene, scene->world};
};

} // namespace headless
