/*
 * Keeps two amounts in the store, the money of the running level and the unclaimed payout of a
 * finished one. Set writes before it raises the event, so a listener that calls Get sees the new
 * value. An unclaimed payout leaves either through Claim, as coins flown by CoinsManager, or
 * through PayUnclaimedAtOnce, straight into the wallet.
 */
#include "game/money/LevelMoney.h"

#include "game/money/CoinsManager.h"
#include "game/shop/ShopManager.h"
#include "platform/core/Log.h"
#include "platform/core/Wrapping.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"

#include <string>

namespace game {

namespace {
// The world's one change event of the money of the level.
struct MoneyOnLevelChannel {
    CustomEventSystem::Event<int32_t> changed;
};
} // namespace

int32_t LevelMoney::Get(platform::World& world) {
    return world.GetStore().GetInt(MONEY_ON_LEVEL_KEY, 0);
}

void LevelMoney::Set(platform::World& world, int32_t value) {
    world.GetStore().SetInt(MONEY_ON_LEVEL_KEY, value);
    // Raised on every write, even when the value is the same as before.
    OnValueChange(world).Invoke(value);
}

void LevelMoney::Add(platform::World& world, int32_t value) {
    Set(world, platform::WrappingAdd(Get(world), value));
}

CustomEventSystem::Event<int32_t>& LevelMoney::OnValueChange(platform::World& world) {
    return world.Instances().Shared<MoneyOnLevelChannel>().changed;
}

int32_t LevelMoney::Unclaimed(platform::World& world) {
    return world.GetStore().GetInt(MONEY_UNCLAIMED_KEY, 0);
}

void LevelMoney::KeepUnclaimed(platform::World& world, int32_t payout) {
    // A payout of zero or less is not stored and leaves an earlier record as it is.
    if (payout > 0) world.GetStore().SetInt(MONEY_UNCLAIMED_KEY, payout);
}

void LevelMoney::Claim(platform::World& world, platform::Vec3 from, int32_t payout) {
    world.GetStore().DeleteKey(MONEY_UNCLAIMED_KEY);
    // Needs a registered CoinsManager. AddCoins books a positive payout as owed before it returns.
    CoinsManager::instance(world)->AddCoins(from, payout);
}

int32_t LevelMoney::PayUnclaimedAtOnce(platform::World& world) {
    const int32_t unclaimed = Unclaimed(world);
    if (unclaimed == 0) return 0;
    // With the key gone, a second call reads 0 and pays nothing.
    world.GetStore().DeleteKey(MONEY_UNCLAIMED_KEY);
    ShopManager::SetMoney(world, platform::WrappingAdd(ShopManager::Money(world), unclaimed));
    world.GetLog().Info("Paid " + std::to_string(unclaimed) + " of a level never claimed");
    return unclaimed;
}

} // namespace game
