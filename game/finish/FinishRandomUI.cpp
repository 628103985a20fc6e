/*
 * Shows the level's money on two labels, one plain and one multiplied by the zone the trigger
 * touches. Each entry first writes the plain amount to both, then a tagged zone replaces the
 * second with the product and switches to its lit look. Amounts are read afresh from the player's
 * Stacker, whose own money is not changed here.
 */
#include "game/finish/FinishRandomUI.h"

#include "game/Tags.h"
#include "game/stack/Stacker.h"
#include "platform/core/Assert.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>
#include <string>

namespace game {

FinishRandomUI* FinishRandomUI::instance(platform::World& world) {
    return world.Instances().Get<FinishRandomUI>();
}

void FinishRandomUI::OnCreate() {
    GetWorld().Instances().Set(this);
}

int32_t FinishRandomUI::Snapshot() {
    const Stacker* stacker = Stacker::instance(GetWorld());
    BAKELINE_ASSERT(stacker != nullptr, "FinishRandomUI needs the Stacker of the player");
    return stacker->moneyOnLevelInt;
}

void FinishRandomUI::UpdateMoney() {
    _money = Snapshot();
    multiMoneyOnLevel_text->text = "+" + std::to_string(_money);
    moneyOnLevel_text->text = "+" + std::to_string(Snapshot());
}

void FinishRandomUI::OnTriggerEnter(platform::BoxCollider& other) {
    // Runs before the zone test, so entering a collider without a multiplier also clears an
    // earlier product.
    UpdateMoney();
    platform::GameObject& zone = other.GetGameObject();
    const int32_t k = MultiplierOf(zone);
    if (k == 0) return;
    // The field keeps the amount before multiplying: with 1000 in a times three zone the label
    // reads +3000 while _money stays 1000.
    _money = Snapshot();
    // Shown in 64 bits so that a large snapshot times five reads as the product, not a wrapped one.
    multiMoneyOnLevel_text->text = "+" + std::to_string(static_cast<int64_t>(_money) * k);
    ShowHighlight(zone, true);
}

void FinishRandomUI::OnTriggerExit(platform::BoxCollider& other) {
    platform::GameObject& zone = other.GetGameObject();
    // Only the look is undone; the label keeps its product until the next UpdateMoney.
    if (MultiplierOf(zone) != 0) ShowHighlight(zone, false);
}

// Zero means the object is no multiplier zone, and both trigger handlers test for it.
int32_t FinishRandomUI::MultiplierOf(const platform::GameObject& zone) {
    if (zone.CompareTag(tags::X5)) return 5;
    if (zone.CompareTag(tags::X3)) return 3;
    if (zone.CompareTag(tags::X2)) return 2;
    return 0;
}

void FinishRandomUI::ShowHighlight(platform::GameObject& zone, bool highlighted) {
    // The looks are told apart by child order alone: normal first, lit second.
    platform::GameObject* normal = zone.Child(0);
    platform::GameObject* lit = zone.Child(1);
    BAKELINE_ASSERT(
        normal != nullptr && lit != nullptr,
        fmt::format("multiplier zone '{}' needs its normal and highlighted looks as children", zone.name));
    // The old look goes off before the new one comes on, so the two never show together during the
    // switch.
    if (highlighted) {
        normal->SetActive(false);
        lit->SetActive(true);
    } else {
        lit->SetActive(false);
        normal->SetActive(true);
    }
}

} // namespace game
