/*
 * Splits each frame's wallet movement into landed coins, purchases and sell income, and checks
 * that the totals add up. Listeners gather the wallet change and the prices of bought items while
 * a frame runs; AfterFrame books them and clears them for the next one. It has to run after each
 * frame, or the movements of several frames are judged as one. Close books the last movements and
 * reads the closing figures, and until then Holds is false.
 */
#include "app/headless/bot/EconomyLedger.h"

#include "game/cafe/IdleArcadeManager.h"
#include "game/money/CoinsManager.h"
#include "game/money/LevelMoney.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopManager.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"

#include <fmt/format.h>

namespace app {

namespace {

int64_t PaidByCoins(platform::World& world) {
    const game::CoinsManager* coins = game::CoinsManager::instance(world);
    return coins != nullptr ? coins->TotalPaid() : 0;
}

int64_t AskedOfCoins(platform::World& world) {
    const game::CoinsManager* coins = game::CoinsManager::instance(world);
    return coins != nullptr ? coins->TotalAskedFor() : 0;
}

// A sell gate pays 10 an item and a sell volume 5 a coin icon; anything else is unexplained.
constexpr int64_t SELL_UNIT = 5;

} // namespace

// The starting figures are read before the listeners are attached, so coins paid or asked for
// earlier and zones already owned stay out of this run's totals.
EconomyLedger::EconomyLedger(platform::World& world) : _world(world) {
    _walletAtStart = game::ShopManager::Money(world);
    _lastWallet = _walletAtStart;
    _lastPaid = PaidByCoins(world);
    _askedAtStart = AskedOfCoins(world);
    _zone1 = world.GetStore().GetInt(game::IdleArcadeManager::BUY_ZONE1_KEY) == 1;
    _zone2 = world.GetStore().GetInt(game::IdleArcadeManager::BUY_ZONE2_KEY) == 1;
    _onWallet = CustomEventSystem::Callback<int32_t>::OfClosure([this](int32_t value) {
        _frameDelta += static_cast<int64_t>(value) - _lastWallet;
        _lastWallet = value;
    });
    game::ShopManager::OnMoneyValueChangeEvent(world).AddListener(_onWallet);
    _onBuy = CustomEventSystem::Callback<std::shared_ptr<game::ShopItem>>::OfClosure(
        [this](const std::shared_ptr<game::ShopItem>& item) {
            if (item) _framePurchases += item->Price;
        });
    if (game::ShopManager* shop = game::ShopManager::instance(world))
        shop->OnBuyProductEvent.AddListener(_onBuy);
}

EconomyLedger::~EconomyLedger() {
    game::ShopManager::OnMoneyValueChangeEvent(_world).RemoveListener(_onWallet);
    if (game::ShopManager* shop = game::ShopManager::instance(_world))
        shop->OnBuyProductEvent.RemoveListener(_onBuy);
}

// A zone purchase is noticed by its stored key reading 1. The bought flag lets the price count
// once, however many frames the key stays set.
void EconomyLedger::CountZone(platform::World& world, const char* key, int32_t price, bool& bought) {
    if (bought || world.GetStore().GetInt(key) != 1) return;
    bought = true;
    _framePurchases += price;
}

bool EconomyLedger::AfterFrame(platform::World& world, std::string& /*error: the books never stop a run*/) {
    CountZone(world, game::IdleArcadeManager::BUY_ZONE1_KEY, game::IdleArcadeManager::ZONE1_PRICE, _zone1);
    CountZone(world, game::IdleArcadeManager::BUY_ZONE2_KEY, game::IdleArcadeManager::ZONE2_PRICE, _zone2);
    const int64_t paid = PaidByCoins(world);
    const int64_t landed = paid - _lastPaid;
    _lastPaid = paid;
    // Sell income is what remains once the known causes are taken out. If the wallet falls by 24
    // while 10 lands and 54 is spent, then -24 - 10 + 54 = 20 was sold.
    const int64_t sold = _frameDelta - landed + _framePurchases;
    // The sign needs its own test: -5 % 5 is 0, so a negative remainder could pass as whole units.
    if (sold < 0 || sold % SELL_UNIT != 0) {
        _unexplained.push_back(fmt::format("frame {}: the wallet moved by {} with {} landed and {} spent",
                                           world.GetTime().frameCount, _frameDelta, landed, _framePurchases));
    }
    _payouts += landed;
    // An unexplained remainder is booked here too, so the totals keep following the wallet and
    // only the list of unexplained frames tells of it.
    _sellIncome += sold;
    _purchases += _framePurchases;
    _frameDelta = 0;
    _framePurchases = 0;
    return true;
}

void EconomyLedger::Close(platform::World& world) {
    std::string unused;
    AfterFrame(world, unused);
    _askedFor = AskedOfCoins(world) - _askedAtStart;
    _walletAtEnd = game::ShopManager::Money(world);
    _owedAtEnd = game::CoinsManager::MoneyOwed(world);
    _unclaimedAtEnd = game::LevelMoney::Unclaimed(world);
    _closed = true;
}

// The three totals sum to the wallet changes the event reported, so the comparison with the
// closing wallet catches a change that came without the event. Wrongly attributed money shows up
// in the unexplained list instead.
bool EconomyLedger::Holds() const {
    const int64_t books = _walletAtStart + _payouts + _sellIncome - _purchases;
    return _closed && _unexplained.empty() && books == _walletAtEnd && _askedFor == _payouts + _owedAtEnd;
}

std::string EconomyLedger::Line() const {
    const int64_t books = _walletAtStart + _payouts + _sellIncome - _purchases;
    std::string line =
        fmt::format("economy: wallet {} at the start + payouts {} (asked for {}) + sell income {} "
                    "- purchases {} = {}; wallet at the end {}",
                    _walletAtStart, _payouts, _askedFor, _sellIncome, _purchases, books, _walletAtEnd);
    if (_owedAtEnd != 0) line += fmt::format(", owed {}", _owedAtEnd);
    if (_unclaimedAtEnd != 0) line += fmt::format(", unclaimed {} (paid at the next start)", _unclaimedAtEnd);
    line += Holds() ? ": holds" : ": DOES NOT HOLD";
    for (const std::string& u : _unexplained)
        line += "\n  " + u;
    return line;
}

} // namespace app
