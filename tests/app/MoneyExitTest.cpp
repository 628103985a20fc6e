// Nothing the player earns is lost on the way out: the first level is played on a real save file,
// left at each moment of its finish by each way out, and the game started again on that save.
#include "app/headless/bot/Autoplay.h"
#include "game/flow/GameManager.h"
#include "game/money/CoinsManager.h"
#include "game/money/LevelMoney.h"
#include "game/shop/ShopManager.h"
#include "game/stack/Stacker.h"
#include "platform/scene/World.h"
#include "platform/store/SqliteStore.h"
#include "tests/app/HeadlessFixture.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using game::GameStatus;

constexpr double DT = 1.0 / 60.0;
constexpr int FRAME_LIMIT = 300 * 60;

std::unique_ptr<app::GameSession> SessionOn(const fs::path& save) {
    platform::SqliteStoreOpening opened = platform::OpenSqliteStore(save);
    EXPECT_NE(opened.store, nullptr) << opened.error;
    if (!opened.store) return nullptr;
    app::scene::Levels levels = app::scene::LoadLevels(app::scene::LevelsFolder());
    app::SessionSetup setup;
    setup.store = std::move(opened.store);
    setup.recordHaptics = true;
    auto session = std::make_unique<app::GameSession>(std::move(setup));
    const std::vector<std::string> problems = session->Build(app::scene::MainScene(std::move(levels.files)));
    EXPECT_TRUE(problems.empty());
    return session;
}

int LevelIndex(platform::World& world) {
    return world.GetStore().GetInt("index-level");
}

// The moments of the finish of the first level, as a player could see them.
struct Moment {
    const char* name;
    std::function<bool(platform::World&)> reached;
    bool levelDone; // the next level is stored: the level's money is the player's
};

GameStatus State(platform::World& world) {
    return game::GameManager::Instance(world)->State;
}

const Moment MOMENTS[] = {
    {"on the elevator, before the next level is stored",
     [](platform::World& w) { return game::Stacker::instance(w)->moneyOnLevelInt > 0 && LevelIndex(w) == 0; },
     false},
    {"on the elevator, after the next level is stored",
     [](platform::World& w) { return LevelIndex(w) == 1 && State(w) == GameStatus::finish; }, true},
    {"on the win screen, before the claim", [](platform::World& w) { return State(w) == GameStatus::win; },
     true},
    {"during the coin flight", [](platform::World& w) { return game::CoinsManager::MoneyOwed(w) > 0; }, true},
    {"on the next start screen",
     [](platform::World& w) {
         return LevelIndex(w) == 1 && State(w) == GameStatus::start &&
                game::CoinsManager::MoneyOwed(w) == 0 && game::ShopManager::Money(w) > 0;
     },
     true},
};

enum class WayOut { Quit, Kill, Drop };
const char* Name(WayOut way) {
    switch (way) {
    case WayOut::Quit:
        return "quit";
    case WayOut::Kill:
        return "kill -9";
    case WayOut::Drop:
        return "dropped without a word";
    }
    return "";
}

// Plays the first level on the save until the moment, then leaves by the way out. True when the
// moment was reached.
bool PlayUntil(const fs::path& save, const Moment& moment, WayOut way) {
    std::unique_ptr<app::GameSession> session = SessionOn(save);
    if (!session) return false;
    platform::World& world = session->GetWorld();
    app::Autoplay autoplay(*session, 1);
    bool reached = false;
    for (int frame = 0; frame < FRAME_LIMIT && !reached; ++frame) {
        autoplay.Frame(DT);
        reached = moment.reached(world);
    }
    if (way == WayOut::Kill) std::raise(SIGKILL);
    if (way == WayOut::Quit) {
        EXPECT_TRUE(session->Quit()); // as every front end quits
    }
    return reached;
}

class MoneyExit : public ::testing::Test {
protected:
    fs::path folder;
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("bakeline-money-exit-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
};

// What the first level earns, played on an empty save to its win screen.
int32_t EarnedOnTheFirstLevel(const fs::path& save) {
    std::unique_ptr<app::GameSession> session = SessionOn(save);
    platform::World& world = session->GetWorld();
    app::Autoplay autoplay(*session, 1);
    for (int frame = 0; frame < FRAME_LIMIT && State(world) != GameStatus::win; ++frame)
        autoplay.Frame(DT);
    return game::Stacker::instance(world)->moneyOnLevelInt;
}

TEST_F(MoneyExit, EveryWayOutAtEveryMomentOfTheFinishKeepsWhatTheLevelEarned) {
    const int32_t earned = EarnedOnTheFirstLevel(folder / "reference.db");
    ASSERT_GT(earned, 0);
    int index = 0;
    for (const Moment& moment : MOMENTS) {
        for (WayOut way : {WayOut::Quit, WayOut::Kill, WayOut::Drop}) {
            SCOPED_TRACE(std::string(moment.name) + ", " + Name(way));
            const fs::path save = folder / ("save" + std::to_string(index++) + ".db");
            if (way == WayOut::Kill) {
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    PlayUntil(save, moment, way);
                    ::_exit(3); // the moment was never reached
                }
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended without reaching the moment";
            } else {
                ASSERT_TRUE(PlayUntil(save, moment, way));
            }

            // The game starts again on the save: what was owed or never claimed is paid at once.
            std::unique_ptr<app::GameSession> again = SessionOn(save);
            ASSERT_NE(again, nullptr);
            platform::World& world = again->GetWorld();
            const int32_t expected = moment.levelDone ? earned : 0;
            EXPECT_EQ(LevelIndex(world), moment.levelDone ? 1 : 0);
            EXPECT_EQ(game::ShopManager::Money(world), expected);
            EXPECT_EQ(game::CoinsManager::MoneyOwed(world), 0);
            EXPECT_EQ(game::LevelMoney::Unclaimed(world), 0);
            // Nothing is paid twice, however long the game then runs.
            for (int frame = 0; frame < 5 * 60; ++frame)
                again->Step(DT);
            EXPECT_EQ(game::ShopManager::Money(world), expected);
        }
    }
}

} // namespace
