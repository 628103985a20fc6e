// The real `bakeline sim` on a save folder, killed at random moments again and again: the save
// always loads, and what the player has earned never goes down across a kill.
#include "content/ShopBuilder.h"
#include "game/cafe/IdleArcadeManager.h"
#include "game/money/CoinsManager.h"
#include "game/money/LevelMoney.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopManager.h"
#include "platform/store/SqliteStore.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifdef BAKELINE_PATH

namespace {

namespace fs = std::filesystem;

// What the save says the player has earned so far: the wallet, what is still flying to it or
// waiting for a claim, and what went into purchases (the café zones and the skins, at their prices).
int64_t Earned(const platform::Store& store) {
    int64_t earned = store.GetInt(game::ShopManager::MoneyKey) +
                     store.GetInt(game::CoinsManager::MONEY_OWED_KEY) +
                     store.GetInt(game::LevelMoney::MONEY_UNCLAIMED_KEY);
    if (store.GetInt(game::IdleArcadeManager::BUY_ZONE1_KEY) == 1)
        earned += game::IdleArcadeManager::ZONE1_PRICE;
    if (store.GetInt(game::IdleArcadeManager::BUY_ZONE2_KEY) == 1)
        earned += game::IdleArcadeManager::ZONE2_PRICE;
    for (const auto& skin : content::SkinCatalogue()) {
        if (skin->isBuyed(store)) earned += skin->Price;
    }
    return earned;
}

pid_t StartSim(const fs::path& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string save = folder.string();
        ::freopen("/dev/null", "w", stdout);
        ::freopen("/dev/null", "w", stderr);
        ::execl(BAKELINE_PATH, "bakeline", "sim", "--autoplay", "--levels", "10", "--save", save.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

TEST(MoneyKill, ASimKilledAtRandomMomentsNeverLosesWhatWasEarned) {
    const fs::path folder = fs::temp_directory_path() / ("bakeline-money-kill-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> delayMs(20, 400);
    constexpr int KILLS = 120;
    int64_t earnedBefore = 0;
    int levelsSeen = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        const pid_t child = StartSim(folder);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        platform::SqliteStoreOpening opened = platform::OpenSqliteStore(folder / "save.db");
        ASSERT_NE(opened.store, nullptr) << "kill " << kill << ": " << opened.error;
        EXPECT_TRUE(opened.warnings.empty()) << "kill " << kill << ": " << opened.warnings.front();
        const platform::Store& store = *opened.store;
        const int64_t earned = Earned(store);
        levelsSeen = std::max(levelsSeen, store.GetInt("index-level"));
        EXPECT_GE(earned, earnedBefore) << "kill " << kill << " lost money";
        earnedBefore = earned;
    }
    EXPECT_GE(levelsSeen, 3) << "the kills let the game get on";
    fs::remove_all(folder);
}

} // namespace

#endif
