// The money of the level: Stacker's members that keep it, change it and pay it out.
#include "game/money/CoinsManager.h"
#include "game/stack/Stacker.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"

namespace game {

namespace {
// The world's one change event of the money of the level.
struct MoneyOnLevelChannel {
    CustomEventSystem::Event<int32_t> changed;
};
} // namespace

int32_t Stacker::MoneyOnLevel(platform::World& world) {
    return world.GetStore().GetInt(MONEY_ON_LEVEL_KEY, 0);
}

void Stacker::SetMoneyOnLevel(platform::World& world, int32_t value) {
    world.GetStore().SetInt(MONEY_ON_LEVEL_KEY, value);
    OnMoneyOnLevelValueChangeEvent(world).Invoke(value);
}

CustomEventSystem::Event<int32_t>& Stacker::OnMoneyOnLevelValueChangeEvent(platform::World& world) {
    return world.Instances().Shared<MoneyOnLevelChannel>().changed;
}

// Plain 32-bit arithmetic that wraps rather than overflowing into undefined behaviour.
static int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

void Stacker::AddMoneyOnLevel(int32_t value) {
    SetMoneyOnLevel(GetWorld(), WrappingAdd(MoneyOnLevel(GetWorld()), value));
    AddedMoneyOnLevel.Invoke();
}

void Stacker::RemoveMoneyOnLevel(int32_t value) {
    SetMoneyOnLevel(GetWorld(), WrappingAdd(MoneyOnLevel(GetWorld()), -value));
    RemovedMoneyOnLevel.Invoke();
}

void Stacker::AllRemoveMoneyOnLevel() {
    SetMoneyOnLevel(GetWorld(), 0);
    AllRemovedMoneyOnLevel.Invoke();
}

void Stacker::UpdateAccrualMoney() {
    moneyOnLevelInt = MoneyOnLevel(GetWorld());
}

void Stacker::AccrualMoney() {
    CoinsManager::instance(GetWorld())
        ->AddCoins(accrualMoneyTransform->GetTransform().Position(), moneyOnLevelInt);
}

} // namespace game
