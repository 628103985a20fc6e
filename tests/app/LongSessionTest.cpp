// A long session of the real game: the bot plays level after level (once it has played every
// level, the last one again and again) and every run sells items at a sell gate. What the world
// holds and what the session records must stay flat level after level.
#include "app/headless/bot/Autoplay.h"
#include "app/session/MainSceneBridge.h"
#include "game/flow/GameManager.h"
#include "game/shop/ShopManager.h"
#include "platform/analytics/RecordingProgressionAnalytics.h"
#include "platform/analytics/RecordingSocialAnalytics.h"
#include "platform/feedback/RecordingHaptics.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr int WARM_UP = 10; // every shipped level once
constexpr int SOAK = 12;    // the last level again and again
constexpr double DT = 1.0 / 60.0;

// The shipped levels with each sell gate stretched across the whole track: the bot steers round
// sell gates, and round these it cannot.
std::vector<content::LevelFile> LevelsThatSell() {
    app::scene::Levels levels = app::scene::LoadLevels(app::scene::LevelsFolder());
    EXPECT_TRUE(levels.errors.empty()) << levels.errors.front();
    for (content::LevelFile& level : levels.files) {
        for (content::SellPiece& sell : level.sells) {
            sell.x = 0.0f;
            sell.width = 2.0f * content::TRACK_HALF_WIDTH;
        }
    }
    return levels.files;
}

// Haptics and analytics calls the recording back ends hold.
size_t Held(const app::GameSession& session) {
    return session.HapticsRecord()->entries.size() + session.SocialRecord()->calls.size() +
           session.ProgressionRecord()->calls.size();
}

struct LevelFigures {
    size_t objects = 0;     // live objects back on the start screen
    int sold = 0;           // items the sell gates took during the run
    size_t reported = 0;    // haptics and analytics events the session handed out
    size_t mostHeld = 0;    // the most the recording back ends held before a look
    int heldUnreported = 0; // looks that found more held than was new
};

TEST(LongSessionTest, ObjectsAndRecordedEventsStayFlatLevelAfterLevelThroughSellGates) {
    std::vector<content::LevelFile> levels = LevelsThatSell();
    ASSERT_FALSE(levels.empty());
    ASSERT_FALSE(levels.back().sells.empty()) << "the level played again and again has a sell gate";
    app::SessionSetup setup;
    setup.recordHaptics = true;
    app::GameSession session(std::move(setup));
    const std::vector<std::string> problems = session.Build(app::scene::MainScene(std::move(levels)));
    ASSERT_TRUE(problems.empty()) << problems.front();
    platform::World& world = session.GetWorld();
    app::Autoplay autoplay(session, 1);

    LevelFigures current;
    // A sell gate pays 10 at once for each item it takes; nothing else pays that while running.
    int32_t wallet = game::ShopManager::Money(world);
    game::ShopManager::OnMoneyValueChangeEvent(world).AddListener(
        CustomEventSystem::Callback<int32_t>::OfClosure([&](int32_t value) {
            const bool running = game::GameManager::Instance(world)->State == game::GameStatus::playing;
            if (running && value - wallet == 10) ++current.sold;
            wallet = value;
        }));

    std::vector<LevelFigures> figures;
    const int frameLimit = static_cast<int>((WARM_UP + SOAK) * 300 / DT);
    for (int frame = 0; figures.size() < static_cast<size_t>(WARM_UP + SOAK) && frame < frameLimit; ++frame) {
        const bool ended = autoplay.Frame(DT);
        // Read as a driver reads it, as the game goes on: the back ends then hold only what is new.
        const size_t held = Held(session);
        const app::GameSession::Events events = session.TakeEvents();
        const size_t reported = events.haptics.size() + events.analytics.size();
        current.reported += reported;
        current.mostHeld = std::max(current.mostHeld, held);
        if (held != reported || Held(session) != 0) ++current.heldUnreported;
        if (!ended) continue;
        current.objects = world.Objects().size();
        figures.push_back(current);
        current = LevelFigures{};
    }
    ASSERT_EQ(figures.size(), static_cast<size_t>(WARM_UP + SOAK)) << "stuck at: " << autoplay.Bot().Doing();

    const LevelFigures& warm = figures[WARM_UP - 1];
    size_t mostHeld = 0;
    for (size_t i = WARM_UP; i < figures.size(); ++i) {
        const LevelFigures& f = figures[i];
        SCOPED_TRACE("level " + std::to_string(i + 1) + " of the session");
        EXPECT_GT(f.sold, 0) << "every run sells at the gate";
        EXPECT_GT(f.reported, 0u) << "the session still reports what happens";
        EXPECT_EQ(f.heldUnreported, 0) << "the back ends kept what had been handed out";
        EXPECT_EQ(f.objects, warm.objects) << "objects back on the start screen";
        mostHeld = std::max(mostHeld, f.mostHeld);
    }
    std::printf("objects on the start screen after level %d: %zu, after level %d: %zu; the back ends held "
                "at most %zu events\n",
                WARM_UP, warm.objects, WARM_UP + SOAK, figures.back().objects, mostHeld);
}

} // namespace
