// The bot playing the real game: ten levels from a fresh save under the main scene.
#include "app/headless/bot/Autoplay.h"

#include "app/headless/bot/EconomyLedger.h"
#include "game/flow/GameManager.h"
#include "game/flow/UiManager.h"
#include "game/money/CoinsManager.h"
#include "game/shop/ShopManager.h"
#include "tests/app/HeadlessFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using game::GameStatus;

TEST(AutoplayTest, TheBotPlaysTheTenLevelsFromAFreshSave) {
    std::unique_ptr<app::GameSession> session = headless::MainSession(3);
    ASSERT_NE(session, nullptr);
    platform::World& world = session->GetWorld();
    app::Autoplay autoplay(*session, 3);
    app::EconomyLedger ledger(world);
    std::vector<std::string> warnings;
    session->TakeEvents();

    constexpr int LEVELS = 10;
    constexpr double DT = 1.0 / 60.0;
    const int frameLimit = static_cast<int>(LEVELS * 300 / DT);
    int frames = 0;
    while (autoplay.Progress().Levels().size() < LEVELS && frames++ < frameLimit) {
        autoplay.Frame(DT);
        std::string unused;
        ledger.AfterFrame(world, unused);
        for (const platform::LogLine& line : session->TakeEvents().log) {
            if (line.level == platform::LogLevel::Warning) warnings.push_back(line.text);
        }
    }
    const std::vector<app::LevelResult>& levels = autoplay.Progress().Levels();
    ASSERT_EQ(levels.size(), static_cast<size_t>(LEVELS)) << "stuck at: " << autoplay.Bot().Doing();

    // Every level was played in order, reached the win screen and came back to the start screen.
    for (int i = 0; i < LEVELS; ++i) {
        EXPECT_EQ(levels[i].level, i);
        EXPECT_GE(levels[i].elevator, 1) << "level " << i;
        // The coins pay the whole money of the level, before the next start screen.
        EXPECT_EQ(levels[i].payout, std::max(0, levels[i].moneyOfLevel)) << "level " << i;
    }
    EXPECT_EQ(game::GameManager::Instance(world)->State, GameStatus::start);
    game::UiManager* ui = game::UiManager::Instance(world);
    EXPECT_TRUE(ui->startScreen->ActiveInHierarchy());
    EXPECT_FALSE(ui->winScreen->ActiveInHierarchy());

    // The save: the last level stays the current one; the money of the level is reset; the
    // progress slider gained 10 per win screen; the wallet adds up.
    const platform::Store& store = world.GetStore();
    EXPECT_EQ(store.GetInt("index-level"), LEVELS - 1);
    // Reset at the start of the run; since then only drop requests (2 each) may have taken from it,
    // from movers sweeping over items that lie on the track.
    const int32_t moneyOnLevel = store.GetInt("MoneyOnLevel");
    EXPECT_LE(moneyOnLevel, 0);
    EXPECT_EQ(moneyOnLevel % 2, 0);
    EXPECT_EQ(store.GetInt("SliderValue"), 10 * LEVELS);
    EXPECT_EQ(store.GetInt("BuyZone1"), levels.back().zone1 ? 1 : 0);
    EXPECT_TRUE(levels.back().zone1) << "the wallet of ten levels pays for the first café";
    const int wallet = game::ShopManager::Money(world);
    EXPECT_EQ(store.GetInt(game::ShopManager::MoneyKey), wallet);
    ledger.Close(world);
    EXPECT_TRUE(ledger.Holds()) << ledger.Line();
    EXPECT_EQ(game::CoinsManager::MoneyOwed(world), 0) << "every coin has landed";
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

} // namespace

namespace {

// With money enough for both cafés the bot buys them on the way, the cafés take their cakes, and the
// books still add up to the unit.
TEST(AutoplayTest, WithBothCafesWithinReachTheBooksAddUp) {
    app::scene::Levels levels = app::scene::LoadLevels(app::scene::LevelsFolder());
    ASSERT_TRUE(levels.errors.empty());
    app::SessionSetup setup;
    setup.seed = 5;
    setup.recordHaptics = true;
    setup.store = std::make_unique<platform::MemoryStore>();
    setup.store->SetInt(game::ShopManager::MoneyKey, 2500);
    setup.store->Flush();
    app::GameSession session(std::move(setup));
    ASSERT_TRUE(session.Build(app::scene::MainScene(std::move(levels.files))).empty());
    platform::World& world = session.GetWorld();
    app::EconomyLedger ledger(world);
    app::Autoplay autoplay(session, 5);
    for (int frame = 0; autoplay.Progress().Levels().size() < 4 && frame < 4 * 300 * 60; ++frame) {
        autoplay.Frame(1.0 / 60.0);
        std::string unused;
        ledger.AfterFrame(world, unused);
    }
    ASSERT_EQ(autoplay.Progress().Levels().size(), 4u) << autoplay.Bot().Doing();
    EXPECT_TRUE(autoplay.Progress().Levels().back().zone1);
    EXPECT_TRUE(autoplay.Progress().Levels().back().zone2);
    game::CoinsManager::PayOwedAtOnce(world);
    ledger.Close(world);
    EXPECT_TRUE(ledger.Holds()) << ledger.Line();
}

} // namespace

namespace app {

// Scores every candidate in full, where the bot scores only those whose bound can beat the best.
class AutoplayBotProbe {
public:
    // Before a frame: no weighing seen yet (the bot begins its own by clearing the pieces near).
    static void Forget(AutoplayBot& bot) { bot._near.clear(); }
    // After it: whether the bot weighed candidates, and if so the one it chose and the first of
    // the best when each is scored in full; every bound holds its score.
    static bool Weighed(AutoplayBot& bot, size_t& chosen, size_t& best) {
        if (bot._near.empty()) return false;
        chosen = bot._lastChoice;
        float bestScore = 0.0f;
        for (size_t i = 0; i < bot._candidateX.size(); ++i) {
            const AutoplayBot::Way way = bot.WayOf(i);
            bool whole = true;
            const float bound = bot.WithLosses(way, whole);
            const float score = whole ? bound : bot.Score(way);
            EXPECT_GE(bound, score) << "candidate " << i;
            if (i == 0 || score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
        return true;
    }
};

} // namespace app

namespace {

// The bot scores in full only the candidates whose bound can beat the best one so far, starting
// from the last frame's choice: every player, misreading, late and looking less far or not,
// chooses as if it had scored them all.
TEST(AutoplayTest, EveryChoiceIsTheBestOfAllTheCandidatesScoredInFull) {
    const app::PlayerProfile profiles[] = {app::PlayerProfile::Expert(), app::PlayerProfile::Casual(),
                                           app::PlayerProfile::Novice()};
    constexpr size_t LEVELS = 10;
    for (const app::PlayerProfile& profile : profiles) {
        SCOPED_TRACE(profile.name);
        std::unique_ptr<app::GameSession> session = headless::MainSession(7);
        ASSERT_NE(session, nullptr);
        app::Autoplay autoplay(*session, 7, profile);
        int weighed = 0, mismatches = 0;
        for (size_t frame = 0; autoplay.Progress().Levels().size() < LEVELS && frame < LEVELS * 300 * 60;
             ++frame) {
            app::AutoplayBotProbe::Forget(autoplay.Bot());
            autoplay.Frame(1.0 / 60.0);
            size_t chosen = 0, best = 0;
            if (!app::AutoplayBotProbe::Weighed(autoplay.Bot(), chosen, best)) continue;
            ++weighed;
            if (chosen != best && mismatches++ < 5)
                ADD_FAILURE() << "frame " << frame << ": " << chosen << " for " << best;
        }
        EXPECT_EQ(autoplay.Progress().Levels().size(), LEVELS) << autoplay.Bot().Doing();
        EXPECT_GT(weighed, 1000);
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(AutoplayTest, AFrameTimeOrLimitThatIsNoNumberStopsTheRunAtOnce) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double dt;
        double timeout;
    } cases[] = {{nan, 600.0}, {1.0 / 60.0, nan}, {0.0, 600.0}, {inf, 600.0}, {1.0 / 60.0, -inf}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("dt {}, timeout {}", c.dt, c.timeout));
        std::unique_ptr<app::GameSession> session = headless::MainSession();
        ASSERT_NE(session, nullptr);
        app::Autoplay autoplay(*session, 1);
        app::Autoplay::Options options;
        options.levels = 1;
        options.dt = c.dt;
        options.levelTimeout = c.timeout;
        const app::Autoplay::Outcome outcome = autoplay.Play(options);
        EXPECT_FALSE(outcome.finished);
        EXPECT_LE(outcome.frames, 2u);
        EXPECT_NE(outcome.error.find("did not end"), std::string::npos) << outcome.error;
    }
}

} // namespace
