/*
 * Detects the claim by comparing the current payout number with the one stored when the label was
 * enabled, and rewrites the text only when the figure changes.
 */
#include "game/finish/PayoutLabel.h"

#include "game/money/CoinsManager.h"
#include "game/stack/Stacker.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <string>

namespace game {

void PayoutLabel::OnEnable() {
    const CoinsManager* coins = CoinsManager::instance(GetWorld());
    _payoutWhenShown = coins != nullptr ? coins->PayoutNumber() : 0;
    // The unclaimed figure is at least 0, so -1 never matches it and the Update below writes the
    // text even for "+0".
    _shown = -1;
    Update();
}

void PayoutLabel::Update() {
    platform::World& world = GetWorld();
    const CoinsManager* coins = CoinsManager::instance(world);
    const Stacker* stacker = Stacker::instance(world);
    if (coins == nullptr || stacker == nullptr || !label) return;
    const bool claimed = coins->PayoutNumber() != _payoutWhenShown;
    const int32_t figure =
        claimed ? coins->LandedOfCurrentPayout() : std::max<int32_t>(0, stacker->moneyOnLevelInt);
    if (figure == _shown) return;
    _shown = figure;
    label->text = "+" + std::to_string(figure);
}

} // namespace game
