/*
 * Turns a payout into coin flights and moves money from the owed record to the wallet as each
 * flight ends. Animate books the amount as owed, splits it over the idle coins and launches them;
 * when a coin's tween completes, Arrived puts the coin back in the queue and lands its share.
 * PayOwedAtOnce cuts this short by paying the whole debt and marking the payouts so far as
 * settled. The payout number each coin carries tells Arrived whether its share is still to be
 * paid.
 */
#include "game/money/CoinsManager.h"

#include "game/feedback/SoundManager.h"
#include "game/shop/ShopManager.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Wrapping.h"
#include "platform/feedback/Haptics.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

void SetOwed(platform::World& world, int32_t value) {
    // A missing key reads as 0 in MoneyOwed, so a cleared debt needs no stored value.
    if (value == 0) {
        world.GetStore().DeleteKey(CoinsManager::MONEY_OWED_KEY);
    } else {
        world.GetStore().SetInt(CoinsManager::MONEY_OWED_KEY, value);
    }
}

// One landing: the share moves from what is owed into the wallet in the same frame.
void Land(platform::World& world, int32_t share) {
    // With 100 in the wallet and 30 owed, a share of 10 leaves 110 and 20: the sum stays 130.
    ShopManager::SetMoney(world, platform::WrappingAdd(ShopManager::Money(world), share));
    SetOwed(world, platform::WrappingSub(CoinsManager::MoneyOwed(world), share));
}

} // namespace

CoinsManager* CoinsManager::instance(platform::World& world) {
    return world.Instances().Get<CoinsManager>();
}

int32_t CoinsManager::MoneyOwed(platform::World& world) {
    return world.GetStore().GetInt(MONEY_OWED_KEY, 0);
}

int32_t CoinsManager::PayOwedAtOnce(platform::World& world) {
    // Marked even when nothing is owed. After payout 3 the mark becomes 4, so coins of payouts 1
    // to 3 no longer pay, while the next payout, number 4, does.
    if (CoinsManager* coins = instance(world)) coins->_settledBefore = coins->_payoutNumber + 1;
    const int32_t owed = MoneyOwed(world);
    if (owed == 0) return 0;
    Land(world, owed);
    // Without a registered manager the debt is still paid, just not counted.
    if (CoinsManager* coins = instance(world)) coins->_totalPaid += owed;
    return owed;
}

void CoinsManager::OnCreate() {
    platform::World& world = GetWorld();
    // Registered first, so that PayOwedAtOnce finds this manager; its mark becomes 1, and the
    // first payout, number 1, still pays.
    world.Instances().Set(this);
    // A session that ended while coins were flying left them owed: they are the player's.
    if (const int32_t paid = PayOwedAtOnce(world); paid != 0) {
        world.GetLog().Info("Paid " + std::to_string(paid) + " coins owed from the last session");
        _totalPaid = 0; // what this session pays out counts from here
    }
    PrepareCoins();
    // A payout in the first frame, before any Update, already knows where the wallet is.
    if (target) targetPosition = target->Position();
}

void CoinsManager::Update() {
    if (target) targetPosition = target->Position();
}

void CoinsManager::PrepareCoins() {
    platform::World& world = GetWorld();
    BAKELINE_ASSERT(maxCoins <= 0 || animatedCoinPrefab.IsSet(),
                    "CoinsManager.animatedCoinPrefab is not set");
    // A negative maxCoins counts as 0; cast to size_t directly, it would ask for an enormous
    // capacity.
    coinsQueue.reserve(coinsQueue.size() + static_cast<size_t>(std::max(0, maxCoins)));
    for (int32_t i = 0; i < maxCoins; ++i) {
        platform::GameObject& coin = world.Instantiate(animatedCoinPrefab, target.Get(), false);
        coin.SetActive(false);
        coinsQueue.emplace_back(&coin);
    }
}

void CoinsManager::AddCoins(platform::Vec3 collectedCoinPosition, int32_t amount) {
    Animate(collectedCoinPosition, amount);
}

// Leaves out references whose coin no longer exists. TakeIdleCoin skips the same ones, so the loop
// in Animate, which takes at most this many, gets a real coin each time.
int32_t CoinsManager::IdleCoins() const {
    int32_t idle = 0;
    for (const auto& coin : coinsQueue)
        idle += coin ? 1 : 0;
    return idle;
}

void CoinsManager::Animate(platform::Vec3 collectedCoinPosition, int32_t amount) {
    if (amount <= 0) return;
    platform::World& world = GetWorld();
    ++_payoutNumber;
    _payout = amount;
    _landed = 0;
    _totalAskedFor += amount;
    // Has to come before both paths below, since Land subtracts from this record.
    SetOwed(world, platform::WrappingAdd(MoneyOwed(world), amount));
    // No coin flies empty: 3 units with 10 idle coins send out 3 coins.
    const int32_t coins = std::min(amount, IdleCoins());
    if (coins == 0) {
        // No coin to carry it (a scene without coins, or every coin still out): paid at once.
        Land(world, amount);
        _landed = amount;
        _totalPaid += amount;
        return;
    }
    // Shares as even as they go: the first amount % coins coins carry one unit more.
    const int32_t share = amount / coins;
    // For 23 units on 5 coins, share is 4 and larger is 3: three coins carry 5 and two carry 4,
    // which makes 23.
    const int32_t larger = amount % coins;
    for (int32_t i = 0; i < coins; ++i) {
        platform::GameObject* coin = TakeIdleCoin();
        Launch(*coin, collectedCoinPosition, share + (i < larger ? 1 : 0));
    }
}

platform::GameObject* CoinsManager::TakeIdleCoin() {
    while (!coinsQueue.empty()) {
        platform::GameObject* coin = coinsQueue.front().Get();
        // Erasing from the front keeps the vector's capacity, and drops a reference to a vanished
        // coin for good.
        coinsQueue.erase(coinsQueue.begin());
        if (coin != nullptr) return coin;
    }
    return nullptr;
}

void CoinsManager::Launch(platform::GameObject& coin, platform::Vec3 collectedCoinPosition, int32_t share) {
    platform::World& world = GetWorld();
    platform::Random& random = world.GetRandom();
    coin.SetActive(true);
    const float rx = random.Range(-lenght, lenght);
    const float ry = random.Range(-hight, hight);
    coin.GetTransform().SetPosition(collectedCoinPosition + platform::Vec3(rx, ry, 0.0f));
    // Each coin draws its own duration, so coins that leave together can land in a different
    // order.
    const float duration = random.Range(minAnimDuration, maxAnimDuration);
    world.Tweens()
        .Move(coin.GetTransform(), targetPosition, duration)
        .SetEase(easeType)
        .OnComplete([self = platform::Ref<CoinsManager>(this),
                     flown = platform::Ref<platform::GameObject>(coin), share, payout = _payoutNumber] {
            // If the manager is gone when the tween ends, nothing lands and the share stays owed
            // in the store.
            if (CoinsManager* manager = self.Get()) manager->Arrived(flown, share, payout);
        });
}

void CoinsManager::Arrived(platform::Ref<platform::GameObject> coin, int32_t share, uint32_t payout) {
    platform::World& world = GetWorld();
    // A coin that no longer exists cannot be queued again, but its share is still handled below.
    if (platform::GameObject* c = coin.Get()) {
        c->SetActive(false);
        coinsQueue.push_back(coin);
    }
    world.GetHaptics().Play(platform::HapticPreset::LightImpact);
    SoundManager::CoinLanded(world);
    if (payout < _settledBefore) return; // already paid at once
    Land(world, share);
    _totalPaid += share;
    // A late coin of an earlier payout still pays, but does not count as progress of the latest
    // one.
    if (payout == _payoutNumber) _landed = platform::WrappingAdd(_landed, share);
}

} // namespace game
