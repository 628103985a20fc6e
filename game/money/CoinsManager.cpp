#include "game/money/CoinsManager.h"

#include "game/shop/ShopManager.h"
#include "platform/core/Assert.h"
#include "platform/feedback/Haptics.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace game {

namespace {
// The wallet is plain 32-bit arithmetic: it wraps rather than overflowing.
void PayIntoWallet(platform::World& world, int64_t units) {
    const uint32_t money = static_cast<uint32_t>(ShopManager::Money(world));
    ShopManager::SetMoney(world, static_cast<int32_t>(money + static_cast<uint32_t>(units)));
}
} // namespace

CoinsManager* CoinsManager::instance(platform::World& world) {
    return world.Instances().Get<CoinsManager>();
}

void CoinsManager::OnCreate() {
    GetWorld().Instances().Set(this);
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
    for (int32_t i = 0; i < maxCoins; ++i) {
        platform::GameObject& coin = world.Instantiate(animatedCoinPrefab, target.Get(), false);
        coin.SetActive(false);
        coinsQueue.emplace_back(&coin);
    }
}

void CoinsManager::AddCoins(platform::Vec3 collectedCoinPosition, int32_t amount) {
    Animate(collectedCoinPosition, amount);
}

int64_t CoinsManager::WaitingCoins() const {
    int64_t total = 0;
    for (const Waiting& w : _waiting)
        total += w.count;
    return total;
}

void CoinsManager::Animate(platform::Vec3 collectedCoinPosition, int32_t amount) {
    if (amount <= 0) return;
    // Earlier payouts still waiting for coins go first.
    int32_t launched = 0;
    if (_waiting.empty()) {
        for (; launched < amount; ++launched) {
            platform::GameObject* coin = TakeIdleCoin();
            if (coin == nullptr) break;
            Launch(*coin, collectedCoinPosition);
        }
    }
    if (launched == amount) return;
    if (coinsQueue.empty() && maxCoins <= 0) {
        // A scene without coins still pays.
        PayIntoWallet(GetWorld(), amount - launched);
        return;
    }
    _waiting.push_back({collectedCoinPosition, static_cast<int64_t>(amount) - launched});
}

platform::GameObject* CoinsManager::TakeIdleCoin() {
    while (!coinsQueue.empty()) {
        platform::GameObject* coin = coinsQueue.front().Get();
        coinsQueue.pop_front();
        if (coin != nullptr) return coin;
    }
    return nullptr;
}

void CoinsManager::Launch(platform::GameObject& coin, platform::Vec3 collectedCoinPosition) {
    platform::World& world = GetWorld();
    platform::Random& random = world.GetRandom();
    coin.SetActive(true);
    const float rx = random.Range(-lenght, lenght);
    const float ry = random.Range(-hight, hight);
    coin.GetTransform().SetPosition(collectedCoinPosition + platform::Vec3(rx, ry, 0.0f));
    const float duration = random.Range(minAnimDuration, maxAnimDuration);
    world.Tweens()
        .Move(coin.GetTransform(), targetPosition, duration)
        .SetEase(easeType)
        .OnComplete(
            [self = platform::Ref<CoinsManager>(this), flown = platform::Ref<platform::GameObject>(coin)] {
                if (CoinsManager* manager = self.Get()) manager->Arrived(flown);
            });
}

void CoinsManager::Arrived(platform::Ref<platform::GameObject> coin) {
    platform::World& world = GetWorld();
    if (platform::GameObject* c = coin.Get()) {
        c->SetActive(false);
        coinsQueue.push_back(coin);
    }
    world.GetHaptics().Play(platform::HapticPreset::LightImpact);
    PayIntoWallet(world, 1);
    if (_waiting.empty()) return;
    platform::GameObject* next = TakeIdleCoin();
    if (next == nullptr) return;
    Waiting& head = _waiting.front();
    const platform::Vec3 from = head.from;
    if (--head.count == 0) _waiting.pop_front();
    Launch(*next, from);
}

} // namespace game
