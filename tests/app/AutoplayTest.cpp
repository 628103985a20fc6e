// The bot playing the real game: ten levels from a fresh save under the main scene.
#include "app/headless/Autoplay.h"

#include "game/flow/GameManager.h"
#include "game/flow/UiManager.h"
#include "game/shop/ShopManager.h"
#include "tests/app/HeadlessFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using game::GameStatus;

// The wallet's ledger, kept from what the game gave out: every write of the wallet (its change
// event) sorted by what caused it. While running, only sell gates and sell volumes pay (10 and 5
// per item, the gate with a light tick); a coin of the win screen pays 1 with a light tick; a
// purchase takes its price in the frame of its log line ("Zone1 - Purchased", "Buy " + name).
struct Ledger {
    int coins = 0;
    int sellIncome = 0;
    int purchases = 0;
    int loggedPurchases = 0;
    std::vector<std::string> unexplained;
    std::vector<std::string> warnings;
    int frameDelta = 0; // wallet writes of the current frame

    void Listen(platform::World& world) {
        int32_t last = game::ShopManager::Money(world);
        game::ShopManager::OnMoneyValueChangeEvent(world).AddListener(
            CustomEventSystem::Callback<int32_t>::OfClosure([this, last](int32_t value) mutable {
                frameDelta += value - last;
                last = value;
            }));
    }

    void Note(const app::GameSession::Events& events, GameStatus state, platform::World& world) {
        int lightTicks = 0;
        for (const std::string& haptic : events.haptics)
            lightTicks += haptic == "LightImpact";
        int logged = 0;
        for (const platform::LogLine& line : events.log) {
            if (line.level == platform::LogLevel::Warning) warnings.push_back(line.text);
            if (line.text == "Zone1 - Purchased") logged += 100;
            if (line.text == "Zone2 - Purchased") logged += 2000;
            if (line.text.rfind("Buy ", 0) == 0) {
                for (const auto& item : *game::ShopManager::instance(world)->Products) {
                    if ("Buy " + item->Name == line.text) logged += item->Price;
                }
            }
        }
        loggedPurchases += logged;
        const int delta = frameDelta + logged; // what the frame brought in, purchases aside
        frameDelta = 0;
        purchases += logged;
        if (delta == 0) return;
        if (delta > 0 && delta <= lightTicks && delta < 5) {
            coins += delta; // coins still landing, also once the next run has begun
        } else if (state == GameStatus::playing) {
            sellIncome += delta;
            if (delta % 5 != 0 || delta > 15 * std::max(1, lightTicks + 1))
                unexplained.push_back(fmt::format("{} while running", delta));
        } else if (delta > 0 && delta <= lightTicks) {
            coins += delta;
        } else {
            unexplained.push_back(fmt::format("{} in state {} with {} light ticks", delta,
                                              game::GameStatusName(state), lightTicks));
        }
    }
};

TEST(AutoplayTest, TheBotPlaysTheTenLevelsFromAFreshSave) {
    std::unique_ptr<app::GameSession> session = headless::MainSession(3);
    ASSERT_NE(session, nullptr);
    platform::World& world = session->GetWorld();
    app::Autoplay autoplay(*session, 3);
    Ledger ledger;
    ledger.Listen(world);
    session->TakeEvents();

    constexpr int LEVELS = 10;
    constexpr double DT = 1.0 / 60.0;
    const int frameLimit = static_cast<int>(LEVELS * 300 / DT);
    int frames = 0;
    while (autoplay.Progress().Levels().size() < LEVELS && frames++ < frameLimit) {
        autoplay.Frame(DT);
        const GameStatus state = game::GameManager::Instance(world)->State;
        ledger.Note(session->TakeEvents(), state, world);
    }
    const std::vector<app::LevelResult>& levels = autoplay.Progress().Levels();
    ASSERT_EQ(levels.size(), static_cast<size_t>(LEVELS)) << "stuck at: " << autoplay.Bot().Doing();

    // Every level was played in order, reached the win screen and came back to the start screen.
    for (int i = 0; i < LEVELS; ++i) {
        EXPECT_EQ(levels[i].level, i);
        EXPECT_GE(levels[i].elevator, 1) << "level " << i;
        // The coins pay the money of the level, as far as the pool of coins reaches.
        EXPECT_LE(levels[i].payout, std::max(0, levels[i].moneyOfLevel)) << "level " << i;
        if (levels[i].moneyOfLevel > 0) {
            EXPECT_GT(levels[i].payout, 0) << "level " << i;
        }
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
    EXPECT_EQ(wallet, ledger.coins + ledger.sellIncome - ledger.purchases)
        << ledger.coins << " from coins, " << ledger.sellIncome << " from sales, " << ledger.purchases
        << " spent";
    EXPECT_TRUE(ledger.unexplained.empty())
        << "a wallet change no event explains: " << ledger.unexplained.front();
    EXPECT_GE(ledger.purchases, 100) << "the bot bought the first café";
    int payouts = 0, moneyOfLevels = 0;
    for (const app::LevelResult& r : levels) {
        payouts += r.payout;
        moneyOfLevels += std::max(0, r.moneyOfLevel);
    }
    // The coins arrive after the claim, the last few perhaps once the start screen is back.
    EXPECT_GE(ledger.coins, payouts);
    EXPECT_LE(ledger.coins, moneyOfLevels);
    EXPECT_TRUE(ledger.warnings.empty()) << ledger.warnings.front();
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
