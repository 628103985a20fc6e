/*
 * Polls the game's status and turns its changes into one LevelResult per won level. Observe fills
 * _current piece by piece at playing, finish and win, then files it on the step from win to start.
 * Line and Summary only format what was gathered.
 */
#include "app/session/RunProgress.h"

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/money/CoinsManager.h"
#include "game/shop/ShopManager.h"
#include "game/stack/Stacker.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"

#include <fmt/format.h>

namespace app {

using game::GameStatus;

namespace {

std::string Zones(bool zone1, bool zone2) {
    if (zone1 && zone2) return "zones 1 and 2";
    if (zone1) return "zone 1";
    if (zone2) return "zone 2";
    return "none";
}

int64_t PaidByCoins(platform::World& world) {
    const game::CoinsManager* coins = game::CoinsManager::instance(world);
    return coins != nullptr ? coins->TotalPaid() : 0;
}

} // namespace

// Drops back to 0 as soon as Observe files the level, since that clears _inRun.
double RunProgress::SecondsOnLevel(platform::World& world) const {
    return _inRun ? world.GetTime().time - _runStart : 0.0;
}

bool RunProgress::Observe(platform::World& world) {
    game::GameManager* manager = game::GameManager::Instance(world);
    game::Stacker* stacker = game::Stacker::instance(world);
    // _lastState stays as it was here, so a change that happens while either object is missing is
    // still noticed on a later call.
    if (manager == nullptr || stacker == nullptr) return false;
    const int state = static_cast<int>(manager->State);
    if (state == _lastState) return false;
    const GameStatus from = static_cast<GameStatus>(_lastState);
    _lastState = state;
    switch (manager->State) {
    case GameStatus::playing:
        // A run already open keeps its start time. After failed, start and playing again, the
        // seconds therefore include the failed attempt.
        if (!_inRun) {
            _inRun = true;
            _won = false;
            _runStart = world.GetTime().time;
            _current = {};
            _current.level = stacker->levelManager ? stacker->levelManager->_indexLevel : -1;
        }
        return false;
    case GameStatus::finish:
        _current.itemsAtFinish = static_cast<int>(stacker->Stacks().size());
        return false;
    case GameStatus::win:
        _won = true;
        // The total before the claim. If it is 120 here and 178 back at start, the payout is 58.
        _paidAtWin = PaidByCoins(world);
        _current.moneyOfLevel = stacker->moneyOnLevelInt;
        _current.elevator = stacker->valueElevator;
        return false;
    case GameStatus::start:
        // Only a start reached directly from win files a level; after a failure the run stays
        // open.
        if (!_inRun || !_won || from != GameStatus::win) return false;
        _inRun = false;
        _current.wallet = game::ShopManager::Money(world);
        // What the claim paid, counted by the coins themselves, so a purchase on the win screen is
        // not taken for a lost coin.
        _current.payout = static_cast<int>(PaidByCoins(world) - _paidAtWin);
        _current.zone1 = world.GetStore().GetInt("BuyZone1") == 1;
        _current.zone2 = world.GetStore().GetInt("BuyZone2") == 1;
        _current.seconds = world.GetTime().time - _runStart;
        _levels.push_back(_current);
        return true;
    case GameStatus::failed:
        return false;
    }
    return false;
}

std::string RunProgress::Line(const LevelResult& r, int played, int total) {
    // A total of 0 or less prints the bare count, "3" instead of "3/10".
    const std::string count = total > 0 ? fmt::format("{}/{}", played, total) : fmt::format("{}", played);
    return fmt::format("level {} (index {}): {} items at the finish, money of the level {}, elevator {}, "
                       "payout {}, wallet {}, zones bought: {} ({:.1f} s)",
                       count, r.level, r.itemsAtFinish, r.moneyOfLevel, r.elevator, r.payout, r.wallet,
                       Zones(r.zone1, r.zone2), r.seconds);
}

std::string RunProgress::Summary(double wallSeconds, double gameSeconds, int skinsBought) const {
    int payouts = 0;
    for (const LevelResult& r : _levels)
        payouts += r.payout;
    // With no level filed, the defaults give wallet 0 and zones "none".
    const LevelResult last = _levels.empty() ? LevelResult{} : _levels.back();
    // 60 s of game time in 2 s on the clock is 30x; a clock of 0 prints 0x instead of dividing by
    // zero.
    const double speed = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    return fmt::format(
        "played {} levels in {:.1f} s of game time ({:.2f} s on the clock, {:.0f}x): payouts {}, "
        "wallet {}, zones bought: {}, skins bought: {}",
        _levels.size(), gameSeconds, wallSeconds, speed, payouts, last.wallet, Zones(last.zone1, last.zone2),
        skinsBought);
}

} // namespace app
