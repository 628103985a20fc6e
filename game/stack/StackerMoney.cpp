// The money of the level: Stacker's members that keep it, change it and pay it out. The bodies
// live with the money (game/money/LevelMoney).
#include "game/money/LevelMoney.h"
#include "game/stack/Stacker.h"
#include "platform/core/Wrapping.h"
#include "platform/scene/World.h"

namespace game {

int32_t Stacker::MoneyOnLevel(platform::World& world) {
    return LevelMoney::Get(world);
}

void Stacker::SetMoneyOnLevel(platform::World& world, int32_t value) {
    LevelMoney::Set(world, value);
}

CustomEventSystem::Event<int32_t>& Stacker::OnMoneyOnLevelValueChangeEvent(platform::World& world) {
    return LevelMoney::OnValueChange(world);
}

void Stacker::AddMoneyOnLevel(int32_t value) {
    LevelMoney::Add(GetWorld(), value);
    AddedMoneyOnLevel.Invoke();
}

void Stacker::RemoveMoneyOnLevel(int32_t value) {
    LevelMoney::Add(GetWorld(), platform::WrappingSub(0, value));
    RemovedMoneyOnLevel.Invoke();
}

void Stacker::AllRemoveMoneyOnLevel() {
    LevelMoney::Set(GetWorld(), 0);
    AllRemovedMoneyOnLevel.Invoke();
}

void Stacker::UpdateAccrualMoney() {
    moneyOnLevelInt = MoneyOnLevel(GetWorld());
}

void Stacker::AccrualMoney() {
    LevelMoney::Claim(GetWorld(), accrualMoneyTransform->GetTransform().Position(), moneyOnLevelInt);
}

} // namespace game
