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
// The world's one change event of the money of the level, and what the store held under the key
// when it was last read or written: the store stays the one place of the value, but a gate that
// pays reads it, writes it and has the label read it again, and while the store's revision stands
// still the key cannot have changed.
struct MoneyOnLevelChannel {
    CustomEventSystem::Event<int32_t> changed;
    const platform::Store* seen = nullptr; // the store read, nullptr before the first read
    uint64_t revision = 0;
    bool held = false; // the key holds an integer (not missing, no string)
    int32_t value = 0;

    bool Knows(const platform::Store& store) const { return seen == &store && revision == store.Revision(); }
    void Read(const platform::Store& store) {
        const int32_t* found = store.FindInt(LevelMoney::MONEY_ON_LEVEL_KEY);
        Keep(store, found != nullptr, found != nullptr ? *found : 0);
    }
    void Keep(const platform::Store& store, bool isHeld, int32_t v) {
        seen = &store;
        revision = store.Revision();
        held = isHeld;
        value = v;
    }
};

MoneyOnLevelChannel& Channel(platform::World& world) {
    return world.Instances().Shared<MoneyOnLevelChannel>();
}

int32_t ReadMoney(platform::World& world, MoneyOnLevelChannel& channel) {
    const platform::Store& store = world.GetStore();
    if (!channel.Knows(store)) channel.Read(store);
    return channel.value;
}

void WriteMoney(platform::World& world, MoneyOnLevelChannel& channel, int32_t value) {
    platform::Store& store = world.GetStore();
    // Writing the integer the key holds would change nothing; the change is raised all the same.
    if (!channel.Knows(store) || !channel.held || channel.value != value) {
        store.SetInt(LevelMoney::MONEY_ON_LEVEL_KEY, value);
        channel.Keep(store, true, value);
    }
    channel.changed.Invoke(value);
}
} // namespace

int32_t LevelMoney::Get(platform::World& world) {
    return ReadMoney(world, Channel(world));
}

void LevelMoney::Set(platform::World& world, int32_t value) {
    WriteMoney(world, Channel(world), value);
}

void LevelMoney::Add(platform::World& world, int32_t value) {
    MoneyOnLevelChannel& channel = Channel(world);
    WriteMoney(world, channel, platform::WrappingAdd(ReadMoney(world, channel), value));
}

CustomEventSystem::Event<int32_t>& LevelMoney::OnValueChange(platform::World& world) {
    return Channel(world).changed;
}

int32_t LevelMoney::Unclaimed(platform::World& world) {
    return world.GetStore().GetInt(MONEY_UNCLAIMED_KEY, 0);
}

void LevelMoney::KeepUnclaimed(platform::World& world, int32_t payout) {
    if (payout > 0) world.GetStore().SetInt(MONEY_UNCLAIMED_KEY, payout);
}

void LevelMoney::Claim(platform::World& world, platform::Vec3 from, int32_t payout) {
    world.GetStore().DeleteKey(MONEY_UNCLAIMED_KEY);
    CoinsManager::instance(world)->AddCoins(from, payout);
}

int32_t LevelMoney::PayUnclaimedAtOnce(platform::World& world) {
    const int32_t unclaimed = Unclaimed(world);
    if (unclaimed == 0) return 0;
    world.GetStore().DeleteKey(MONEY_UNCLAIMED_KEY);
    ShopManager::SetMoney(world, platform::WrappingAdd(ShopManager::Money(world), unclaimed));
    world.GetLog().Info("Paid " + std::to_string(unclaimed) + " of a level never claimed");
    return unclaimed;
}

} // namespace game
