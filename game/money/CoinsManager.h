#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <vector>

namespace platform {
class GameObject;
class Transform;
class World;
} // namespace platform

namespace game {

// Pays money into the wallet as a flight of pooled coins. The pool is made once and never grows,
// and every coin of one payout leaves in the same frame: when the payout is larger than the idle
// coins, each coin carries a share of it (the shares add up to the amount), so the whole payout is
// in the wallet once the last coin lands.
//
// Money is data: from the moment a payout is asked for until its last unit lands, what is still
// owed is kept in the store beside the wallet, written in the same frame as each landing, so the
// wallet plus what is owed never drops across a frame, a kill or a quit.
class CoinsManager final : public platform::Component {
public:
    // The units of started payouts that are not in the wallet yet.
    static constexpr const char* MONEY_OWED_KEY = "MoneyOwed";

    static CoinsManager* instance(platform::World& world);

    platform::ObjectTemplate animatedCoinPrefab;
    // The wallet counter the coins fly to, and the parent of the idle coins.
    platform::Ref<platform::Transform> target;
    int32_t maxCoins = 0;
    // The idle coins, the next to fly first. A list with room for every coin, not a deque: coins
    // going out and coming back then never take memory from the heap.
    std::vector<platform::Ref<platform::GameObject>> coinsQueue;
    float minAnimDuration = 0.5f;
    float maxAnimDuration = 1.0f;
    platform::Ease easeType = platform::Ease::OutQuad;
    // Half-width and half-height of the random spread of the coins' start points.
    float lenght = 0.0f;
    float hight = 0.0f;
    platform::Vec3 targetPosition{0.0f};

    void OnCreate() override;
    void Update() override;

    // Flies amount coins from the world position to the wallet counter; returns at once.
    void AddCoins(platform::Vec3 collectedCoinPosition, int32_t amount);

    static int32_t MoneyOwed(platform::World& world);
    // Pays what is still owed into the wallet at once (a way out of the game, or a start that finds
    // money owed from the last session); the coins still flying then land without paying again.
    // Returns what it paid.
    static int32_t PayOwedAtOnce(platform::World& world);

    // The latest payout: what it pays and what of it has landed in the wallet so far.
    int32_t CurrentPayout() const { return _payout; }
    // Counts the payouts asked for since this manager was made.
    uint32_t PayoutNumber() const { return _payoutNumber; }
    int32_t LandedOfCurrentPayout() const { return _landed; }
    // Since this manager was made: every unit asked for, and every unit that reached the wallet
    // (landed, or paid at once). For reports that check the economy.
    int64_t TotalAskedFor() const { return _totalAskedFor; }
    int64_t TotalPaid() const { return _totalPaid; }

private:
    void PrepareCoins();
    void Animate(platform::Vec3 collectedCoinPosition, int32_t amount);
    int32_t IdleCoins() const;
    // Takes the next idle coin that still exists; nullptr when none is idle.
    platform::GameObject* TakeIdleCoin();
    void Launch(platform::GameObject& coin, platform::Vec3 collectedCoinPosition, int32_t share);
    void Arrived(platform::Ref<platform::GameObject> coin, int32_t share, uint32_t payout);

    // Counts payouts; a coin pays only while its payout has not been settled at once.
    uint32_t _payoutNumber = 0;
    uint32_t _settledBefore = 0;
    int32_t _payout = 0;
    int32_t _landed = 0;
    int64_t _totalAskedFor = 0;
    int64_t _totalPaid = 0;
};

} // namespace game
