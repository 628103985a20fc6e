#pragma once
#include "game/flow/Event.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace platform {
class World;
}

namespace game {

// The money of the level as data: the value the run earns (kept only in the store, every write
// raising the change event) and its way into the wallet. Between the moment the next level is
// stored and the claim of the win screen, the level's payout waits in the store too, so a game
// closed on the win screen loses nothing: the next start pays it.
class LevelMoney final {
public:
    static constexpr const char* MONEY_ON_LEVEL_KEY = "MoneyOnLevel";
    // The payout of a finished level whose claim has not been pressed yet.
    static constexpr const char* MONEY_UNCLAIMED_KEY = "MoneyUnclaimed";

    static int32_t Get(platform::World& world);
    static void Set(platform::World& world, int32_t value);
    // Plain 32-bit arithmetic: it wraps rather than overflowing.
    static void Add(platform::World& world, int32_t value);
    static CustomEventSystem::Event<int32_t>& OnValueChange(platform::World& world);

    static int32_t Unclaimed(platform::World& world);
    // The level is over and the next one stored: its payout waits for the claim.
    static void KeepUnclaimed(platform::World& world, int32_t payout);
    // The claim: the payout flies to the wallet (and is owed until it lands) in the frame that
    // forgets it as unclaimed.
    static void Claim(platform::World& world, platform::Vec3 from, int32_t payout);
    // A start that finds a payout never claimed pays it at once. Returns what it paid.
    static int32_t PayUnclaimedAtOnce(platform::World& world);
};

} // namespace game
