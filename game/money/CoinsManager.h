#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <deque>

namespace platform {
class GameObject;
class Transform;
} // namespace platform

namespace game {

// Pays money into the wallet as a flight of pooled coins, one unit per coin. The pool is made
// once and never grows: a payout larger than the idle coins waits for coins to come back and
// flies them again, so every unit asked for reaches the wallet.
class CoinsManager final : public platform::Component {
public:
    static CoinsManager* instance(platform::World& world);

    platform::ObjectTemplate animatedCoinPrefab;
    // The wallet counter the coins fly to, and the parent of the idle coins.
    platform::Ref<platform::Transform> target;
    int32_t maxCoins = 0;
    std::deque<platform::Ref<platform::GameObject>> coinsQueue;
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

    // Units asked for that are waiting for a coin to come back.
    int64_t WaitingCoins() const;

private:
    struct Waiting {
        platform::Vec3 from;
        int64_t count;
    };

    void PrepareCoins();
    void Animate(platform::Vec3 collectedCoinPosition, int32_t amount);
    // Takes the next idle coin that still exists; nullptr when none is idle.
    platform::GameObject* TakeIdleCoin();
    void Launch(platform::GameObject& coin, platform::Vec3 collectedCoinPosition);
    void Arrived(platform::Ref<platform::GameObject> coin);

    std::deque<Waiting> _waiting;
};

} // namespace game
