#pragma once
#include "app/headless/bot/Autoplay.h"
#include "game/flow/Event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {
class ShopItem;
}

namespace platform {
class World;
}

namespace app {

// The wallet's books over a run: every change of the wallet, frame by frame, is put down to what
// caused it — coins of the win screens landing (counted by the coins themselves), purchases (skins
// and café zones, at their prices) and sell income (the rest, which arrives in fives and tens).
// At the end the identity wallet at end = wallet at start + payouts + sell income − purchases must
// hold to the unit, and every unit a claim asked for must have reached the wallet.
class EconomyLedger final : public Autoplay::FrameWatcher {
public:
    // Opens the books on a world whose scene is built.
    explicit EconomyLedger(platform::World& world);
    ~EconomyLedger() override;
    EconomyLedger(const EconomyLedger&) = delete;
    EconomyLedger& operator=(const EconomyLedger&) = delete;

    bool AfterFrame(platform::World& world, std::string& error) override;

    // Closes the books once the run has left the game (what was owed is paid by then).
    void Close(platform::World& world);

    bool Holds() const;
    // "economy: wallet 0 at the start + payouts 950 (asked for 950) + sell income 120 − purchases
    //  154 = 916; wallet at the end 916: holds"
    std::string Line() const;
    const std::vector<std::string>& Unexplained() const { return _unexplained; }

private:
    void CountZone(platform::World& world, const char* key, int32_t price, bool& bought);

    platform::World& _world;
    CustomEventSystem::Callback<int32_t> _onWallet;
    CustomEventSystem::Callback<std::shared_ptr<game::ShopItem>> _onBuy;
    int32_t _walletAtStart = 0;
    int32_t _walletAtEnd = 0;
    int32_t _lastWallet = 0;
    int64_t _frameDelta = 0;
    int64_t _framePurchases = 0;
    int64_t _lastPaid = 0;
    int64_t _askedAtStart = 0;
    int64_t _payouts = 0;
    int64_t _askedFor = 0;
    int64_t _sellIncome = 0;
    int64_t _purchases = 0;
    int32_t _owedAtEnd = 0;
    int32_t _unclaimedAtEnd = 0;
    bool _zone1 = false;
    bool _zone2 = false;
    bool _closed = false;
    std::vector<std::string> _unexplained;
};

} // namespace app
