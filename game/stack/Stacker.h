#pragma once
#include "game/flow/Event.h"
#include "game/money/LevelMoney.h"
#include "game/player/PlayerMovementData.h"
#include "game/stack/ICafeDelivery.h"
#include "game/stack/IFinishRun.h"
#include "game/stack/ISideShift.h"
#include "game/stack/IStackable.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Ref.h"
#include "platform/sequence/TimedSequence.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class BoxCollider;
class GameObject;
class Transform;
class World;
} // namespace platform

namespace game {

class LevelManager;

// The player's stack owner: takes in every item the player's trigger volume meets, keeps the
// items following the player in a line, drops an item and the ones after it on request, and resets
// the player for each level. It is also where the player reacts to everything it touches, in a fixed
// order: an item is stacked; a side of a topping gate shifts the body (sideShift); the finish line,
// FinalBonus2, FinalBonus3 and the bonus boards go to the finish (finishRun). Its members at the
// finish and at the cafés are its contract with the scene and the rest of the game; their bodies
// live with the finish (finishRun), the cafés (cafeDelivery) and the money (LevelMoney), behind the
// interfaces of this folder.
class Stacker final : public platform::Component, public IStacker {
public:
    static constexpr float Z_OFFSET = 1.0f;
    static constexpr const char* MONEY_ON_LEVEL_KEY = LevelMoney::MONEY_ON_LEVEL_KEY;

    static Stacker* instance(platform::World& world);

    std::vector<platform::Ref<platform::GameObject>> deleteAfterFinish;
    std::vector<platform::Ref<platform::GameObject>> deleteFinalBonusBoard;
    platform::Ref<LevelManager> levelManager;
    // What the stack owner calls on at the finish: the finish run and the cafés' deliveries.
    platform::Ref<IFinishRun> finishRun;
    platform::Ref<ICafeDelivery> cafeDelivery;
    // What a touched side of a topping gate does to the player.
    platform::Ref<ISideShift> sideShift;
    std::shared_ptr<PlayerMovementData> movementData;
    platform::ObjectTemplate numPrefab;
    platform::ObjectTemplate numPrefabMinus;
    int32_t moneyOnLevelInt = 0;
    int32_t valueElevator = 0;
    platform::Ref<platform::Transform> moneyForFinish;
    platform::Ref<platform::GameObject> sellButton;
    bool finishGame = false;
    platform::Ref<platform::GameObject> accrualMoneyTransform;
    platform::Ref<platform::GameObject> fxSellDollar;
    CustomEventSystem::Event<> AddedMoneyOnLevel;
    CustomEventSystem::Event<> RemovedMoneyOnLevel;
    CustomEventSystem::Event<> AllRemovedMoneyOnLevel;

    // The money of the level lives only in the store; every write raises the change event.
    static int32_t MoneyOnLevel(platform::World& world);
    static void SetMoneyOnLevel(platform::World& world, int32_t value);
    static CustomEventSystem::Event<int32_t>& OnMoneyOnLevelValueChangeEvent(platform::World& world);

    // IStacker
    std::vector<platform::Ref<IStackable>>& Stacks() override { return _stacks; }
    void SetStacks(std::vector<platform::Ref<IStackable>> stacks) override { _stacks = std::move(stacks); }
    platform::Ref<platform::Transform> StackHolder() const override { return _stackHolder; }
    void SetStackHolder(platform::Ref<platform::Transform> holder) override { _stackHolder = holder; }
    platform::Ref<platform::Transform> FollowTarget() const override { return _followTarget; }
    void SetFollowTarget(platform::Ref<platform::Transform> target) override { _followTarget = target; }
    void Stack(IStackable* stackable) override;
    void Unstack(IStackable* stackable) override;
    void HandleStackMovement() override;

    // Component hooks
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(platform::BoxCollider& other) override;

    void StartingState();
    void PositionPlayerForStart();
    void LoadNextLevel();
    void DestroyCurrentLevel();

    // Money of the level
    void AddMoneyOnLevel(int32_t value);
    void RemoveMoneyOnLevel(int32_t value);
    void AllRemoveMoneyOnLevel();
    void UpdateAccrualMoney();
    void AccrualMoney();

    // Elevator, sell button and the end of the run: the finish run's (finishRun).
    void ValueElevatorCounter() { Finish().ValueElevatorCounter(*this); }
    void BeforePushSellButton() { Finish().BeforePushSellButton(*this); }
    void FinishElevator() { Finish().FinishElevator(*this); }
    void StartHandAnim() { Finish().StartHandAnim(*this); }
    void FinishGame() { Finish().FinishGame(*this); }
    void FinishGameBool() { Finish().FinishGameBool(*this); }
    void DeleteFinishBonusBoard() { Finish().DeleteFinishBonusBoard(*this); }
    void DeleteObjectAfterFinish() { Finish().DeleteObjectAfterFinish(*this); }

    // Trays
    void StartObjectOnPodnos();
    platform::TimedSequence ObjectOnPodnos() { return Finish().ObjectOnPodnos(*this); }

    // Café deliveries: the sequences the sell button starts (the finish run's), the deliveries by
    // stack size and the price pop-ups. The deliveries are one rule, the café's (cafeDelivery):
    // café c takes up to three cakes from the top of a stack of n items.
    platform::TimedSequence NonActiveZone() { return Finish().SellSequence(*this, 0); }
    platform::TimedSequence CheckActiveZone1() { return Finish().SellSequence(*this, 1); }
    platform::TimedSequence CheckActiveZone2() { return Finish().SellSequence(*this, 2); }
    void CountObjectsFor1Zone1() { CountObjectsFor(1, 1); }
    void CountObjectsFor1Zone2() { CountObjectsFor(1, 2); }
    void CountObjectsFor1Zone3() { CountObjectsFor(1, 3); }
    void CountObjectsFor1Zone4() { CountObjectsFor(1, 4); }
    void CountObjectsFor1Zone5() { CountObjectsFor(1, 5); }
    void CountObjectsFor1Zone6() { CountObjectsFor(1, 6); }
    void CountObjectsFor1Zone7() { CountObjectsFor(1, 7); }
    void CountObjectsFor1Zone8() { CountObjectsFor(1, 8); }
    void CountObjectsFor1Zone9() { CountObjectsFor(1, 9); }
    void CountObjectsFor1Zone10() { CountObjectsFor(1, 10); }
    void CountObjectsFor1Zone11() { CountObjectsFor(1, 11); }
    void CountObjectsFor1Zone12() { CountObjectsFor(1, 12); }
    void CountObjectsFor1Zone13() { CountObjectsFor(1, 13); }
    void CountObjectsFor1Zone14() { CountObjectsFor(1, 14); }
    void CountObjectsFor1Zone15() { CountObjectsFor(1, 15); }
    void CountObjectsFor1Zone16() { CountObjectsFor(1, 16); }
    void CountObjectsFor1Zone17() { CountObjectsFor(1, 17); }
    void CountObjectsFor1Zone18() { CountObjectsFor(1, 18); }
    void CountObjectsFor2Zone1() { CountObjectsFor(2, 1); }
    void CountObjectsFor2Zone2() { CountObjectsFor(2, 2); }
    void CountObjectsFor2Zone3() { CountObjectsFor(2, 3); }
    void CountObjectsFor2Zone4() { CountObjectsFor(2, 4); }
    void CountObjectsFor2Zone5() { CountObjectsFor(2, 5); }
    void CountObjectsFor2Zone6() { CountObjectsFor(2, 6); }
    void CountObjectsFor2Zone7() { CountObjectsFor(2, 7); }
    void CountObjectsFor2Zone8() { CountObjectsFor(2, 8); }
    void CountObjectsFor2Zone9() { CountObjectsFor(2, 9); }
    void CountObjectsFor2Zone10() { CountObjectsFor(2, 10); }
    void CountObjectsFor2Zone11() { CountObjectsFor(2, 11); }
    void CountObjectsFor2Zone12() { CountObjectsFor(2, 12); }
    void CountObjectsFor2Zone13() { CountObjectsFor(2, 13); }
    void CountObjectsFor2Zone14() { CountObjectsFor(2, 14); }
    void CountObjectsFor2Zone15() { CountObjectsFor(2, 15); }
    void CountObjectsFor2Zone16() { CountObjectsFor(2, 16); }
    void CountObjectsFor2Zone17() { CountObjectsFor(2, 17); }
    void CountObjectsFor2Zone18() { CountObjectsFor(2, 18); }
    void AddTextForCake20Cafe1() { AddTextForCake(1, 1); }
    void AddTextForCake40Cafe1() { AddTextForCake(1, 2); }
    void AddTextForCake60Cafe1() { AddTextForCake(1, 3); }
    void AddTextForCake40Cafe2() { AddTextForCake(2, 1); }
    void AddTextForCake80Cafe2() { AddTextForCake(2, 2); }
    void AddTextForCake120Cafe2() { AddTextForCake(2, 3); }
    // Café 1 or 2 takes what it can of the stack as it stands.
    void DeliverToCafe(int cafe);

    // The player's hand, on the body.
    platform::Transform& Hand();

private:
    int GetStackIndex(IStackable* stack) const;
    void HandleStackScale();
    platform::TimedSequence HandleStackScaleCo();
    void ShowGainPopUp(platform::BoxCollider& other);
    bool TrySideShift(platform::GameObject& other);
    void RegisterDelayedCalls();
    IFinishRun& Finish();
    void CountObjectsFor(int cafe, int n);
    void AddTextForCake(int cafe, int k);
    ICafeDelivery& Cafe();

    std::vector<platform::Ref<IStackable>> _stacks;
    platform::Ref<platform::Transform> _stackHolder;
    platform::Ref<platform::Transform> _followTarget;
};

} // namespace game
