#include "game/stack/Stacker.h"

#include "game/Places.h"
#include "game/Tags.h"
#include "game/feedback/Effects.h"
#include "game/feedback/SoundManager.h"
#include "game/flow/Events.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/money/LevelMoney.h"
#include "game/player/PlayerInputController.h"
#include "game/stack/StackableCube.h"
#include "platform/core/Assert.h"
#include "platform/core/Wrapping.h"
#include "platform/feedback/Haptics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/sequence/InvokeScheduler.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/tween/TweenManager.h"

namespace game {

using platform::Vec3;

namespace {

constexpr Vec3 HAND_START_POSITION{-0.222f, 0.498f, -0.4466743f};
constexpr Vec3 HAND_START_EULER{-61.311f, -101.988f, 57.02f};
constexpr Vec3 GAIN_POPUP_OFFSET{1.5f, 1.4f, 1.0f};

// The scale wave works on its own copy of the stack: punch every item from the newest to the
// first, 0.05 s apart. A wave starts with every item stacked, so its copy lives in the world's
// object memory and goes back there when the wave ends.
using StackCopy =
    std::vector<platform::Ref<IStackable>, platform::ObjectAllocator<platform::Ref<IStackable>>>;

platform::TimedSequence ScaleWave(StackCopy copy) {
    for (size_t i = copy.size(); i-- > 0;) {
        if (IStackable* item = copy[i].Get()) item->OnStacked();
        co_await platform::Wait(0.05);
    }
}

} // namespace

Stacker* Stacker::instance(platform::World& world) {
    return world.Instances().Get<Stacker>();
}

// ---------------------------------------------------------------- lifecycle

// Room for a long run's stack and its pop-ups from the start, so that stacking and the gain pop-ups
// take nothing from the heap while the run is played.
constexpr size_t STACK_ROOM = 64;
constexpr size_t POP_UP_ROOM = 128;
constexpr size_t BOARD_ROOM = 32; // the bonus boards of a finish passed in one run

void Stacker::OnCreate() {
    _stacks.reserve(STACK_ROOM);
    deleteAfterFinish.reserve(POP_UP_ROOM);
    deleteFinalBonusBoard.reserve(BOARD_ROOM);
    GetWorld().Instances().Set(this);
    RegisterDelayedCalls();
    // A level finished in the last session but never claimed is the player's.
    LevelMoney::PayUnclaimedAtOnce(GetWorld());
    StartingState();
}

void Stacker::RegisterDelayedCalls() {
    platform::InvokeScheduler& invokes = GetWorld().Invokes();
    invokes.Register(*this, "StartHandAnim", &Stacker::StartHandAnim);
    invokes.Register(*this, "LoadNextLevel", &Stacker::LoadNextLevel);
    invokes.Register(*this, "FinishGame", &Stacker::FinishGame);
    invokes.Register(*this, "FinishGameBool", &Stacker::FinishGameBool);
}

void Stacker::OnEnable() {
    CustomEventSystem::Events::Of(GetWorld())
        .OnObstacleCollision.AddListener(
            CustomEventSystem::Callback<IStackable*>::Of<&Stacker::Unstack>(*this));
}

void Stacker::OnDisable() {
    CustomEventSystem::Events::Of(GetWorld())
        .OnObstacleCollision.RemoveListener(
            CustomEventSystem::Callback<IStackable*>::Of<&Stacker::Unstack>(*this));
}

void Stacker::Update() {
    HandleStackMovement();
}

// ---------------------------------------------------------------- the trigger handler

void Stacker::OnTriggerEnter(platform::BoxCollider& other) {
    platform::GameObject& object = other.GetGameObject();
    if (IStackable* stackable = object.GetComponent<IStackable>()) Stack(stackable);
    if (object.GetComponent<StackableCube>() != nullptr) {
        ShowGainPopUp(other);
        return;
    }
    if (TrySideShift(object)) return;
    IFinishRun& finish = Finish();
    if (object.CompareTag(tags::FINISH)) return finish.OnFinishLine(*this, object);
    if (object.CompareTag(tags::FINAL_BONUS2)) return finish.OnFinalBonus2(*this, object);
    if (object.CompareTag(tags::FINAL_BONUS3)) return finish.OnFinalBonus3(*this, object);
    if (finish.IsBonusBoard(object)) return finish.OnBonusBoard(*this, object);
}

void Stacker::ShowGainPopUp(platform::BoxCollider& other) {
    platform::World& world = GetWorld();
    platform::GameObject& popUp = world.Instantiate(numPrefab);
    platform::Transform& t = popUp.GetTransform();
    t.SetPosition(other.GetTransform().Position() + GAIN_POPUP_OFFSET);
    platform::TweenManager& tweens = world.Tweens();
    tweens.Scale(t, Vec3(1.7f), 0.1f).OnComplete([&tweens, target = platform::Ref<platform::Transform>(t)] {
        if (platform::Transform* popUpTransform = target.Get())
            tweens.Scale(*popUpTransform, Vec3(1.1f), 0.1f);
    });
    world.Destroy(&popUp, 1.0f);
    deleteAfterFinish.emplace_back(&other.GetGameObject());
}

bool Stacker::TrySideShift(platform::GameObject& other) {
    ISideShift* shift = sideShift.Get();
    BAKELINE_ASSERT(shift != nullptr, "Stacker.sideShift is not set");
    return shift->TrySideShift(*this, other);
}

// ---------------------------------------------------------------- the stack

void Stacker::Stack(IStackable* stackable) {
    GetWorld().GetHaptics().Play(platform::HapticPreset::MediumImpact);
    SoundManager::ItemJoined(GetWorld());
    AddMoneyOnLevel(2);
    if (GetStackIndex(stackable) >= 0) return;
    Effects::ItemJoined(GetWorld(), stackable->GetTransform());
    _stacks.emplace_back(stackable);
    stackable->GetTransform().SetParent(_stackHolder.Get(), true);
    HandleStackScale();
}

void Stacker::Unstack(IStackable* stackable) {
    RemoveMoneyOnLevel(2);
    const int k = GetStackIndex(stackable);
    if (k < 0) return;
    SoundManager::ItemsLost(GetWorld());
    const size_t first = static_cast<size_t>(k);
    while (_stacks.size() > first) {
        // OnUnstacked may raise more drops; take the entry out by position each time.
        platform::Ref<IStackable> entry = _stacks[first];
        if (IStackable* item = entry.Get()) item->OnUnstacked();
        if (_stacks.size() > first && _stacks[first] == entry) _stacks.erase(_stacks.begin() + k);
    }
    if (_stacks.empty()) AllRemoveMoneyOnLevel();
}

int Stacker::GetStackIndex(IStackable* stack) const {
    // A destroyed entry reads as empty: no request names it.
    if (stack == nullptr) return -1;
    for (size_t i = 0; i < _stacks.size(); ++i)
        if (_stacks[i].Get() == stack) return static_cast<int>(i);
    return -1;
}

void Stacker::HandleStackMovement() {
    if (_stacks.empty()) return;
    const float dt = GetWorld().GetTime().deltaTime;
    const float firstPull = platform::math::Clamp01(dt * 50.0f);
    const float pull = platform::math::Clamp01(dt * 11.0f);
    // The first item follows the target; each one after follows the new place of the one before.
    // An item destroyed while stacked leaves the line here at the latest (a StackableCube leaves as
    // it goes), so each item follows the nearest live one before it. Moving an item runs nothing
    // that could change the stack, so the line closes up as it is walked.
    Vec3 target{0.0f};
    float f = firstPull;
    size_t kept = 0;
    for (size_t i = 0; i < _stacks.size(); ++i) {
        IStackable* item = _stacks[i].Get();
        if (item == nullptr) continue;
        if (kept == 0) target = _followTarget->Position();
        if (kept != i) _stacks[kept] = _stacks[i];
        ++kept;
        platform::Transform& t = item->GetTransform();
        const Vec3 p = t.Position();
        const Vec3 next = p + (target - p) * f;
        t.SetPosition(next);
        target = next + Vec3(0.0f, 0.0f, Z_OFFSET);
        f = pull;
    }
    _stacks.resize(kept);
}

void Stacker::HandleStackScale() {
    platform::StartSequence(*this, HandleStackScaleCo());
}

platform::TimedSequence Stacker::HandleStackScaleCo() {
    StackCopy copy(platform::ObjectAllocator<platform::Ref<IStackable>>(&GetWorld().Memory()));
    copy.assign(_stacks.begin(), _stacks.end());
    return ScaleWave(std::move(copy));
}

// ---------------------------------------------------------------- the start of a level

void Stacker::StartingState() {
    platform::World& world = GetWorld();
    PositionPlayerForStart();
    if (PlayerInputController* input = PlayerInputController::instance(world)) input->inputX = 0.0f;
    GameManager::Instance(world)->graphics->GetTransform().Child(1)->GetGameObject().SetActive(true);
    platform::Transform& hand = Hand();
    hand.SetLocalPosition(HAND_START_POSITION);
    hand.SetLocalEulerAngles(HAND_START_EULER);
    finishGame = false;
    platform::Camera* camera = platform::Camera::Main(world);
    camera->GetComponent<platform::PositionConstraint>()->SetEnabled(true);
    camera->GetTransform().SetEulerAngles({places::RUN_CAMERA_PITCH, 0.0f, 0.0f});
    AllRemoveMoneyOnLevel();
}

void Stacker::PositionPlayerForStart() {
    const int32_t index = levelManager->_indexLevel;
    if (index < 0 || index >= places::START_PLACE_COUNT) return;
    const places::StartPlace& place = places::START_PLACES[index];
    GetTransform().SetPosition({0.0f, 0.0f, place.z});
    GameManager* gm = GameManager::Instance(GetWorld());
    gm->fog->GetComponent<platform::MeshRenderer>()->SetMaterial(gm->fogMaterial.at(place.fog));
}

void Stacker::LoadNextLevel() {
    // The next level is stored now, before the claim: the payout waits in the store beside it.
    LevelMoney::KeepUnclaimed(GetWorld(), moneyOnLevelInt);
    levelManager->LoadNextLevel();
}

void Stacker::DestroyCurrentLevel() {
    levelManager->DestroyLevel();
}

// ---------------------------------------------------------------- the money of the level (LevelMoney's)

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

// ---------------------------------------------------------------- the finish and the cafés

void Stacker::StartObjectOnPodnos() {
    platform::StartSequence(*this, ObjectOnPodnos());
}

IFinishRun& Stacker::Finish() {
    IFinishRun* finish = finishRun.Get();
    BAKELINE_ASSERT(finish != nullptr, "Stacker.finishRun is not set");
    return *finish;
}

void Stacker::DeliverToCafe(int cafe) {
    Cafe().Deliver(*this, cafe);
}

void Stacker::CountObjectsFor(int cafe, int n) {
    Cafe().CountObjectsFor(*this, cafe, n);
}

void Stacker::AddTextForCake(int cafe, int k) {
    Cafe().AddTextForCake(*this, cafe, k);
}

ICafeDelivery& Stacker::Cafe() {
    ICafeDelivery* cafe = cafeDelivery.Get();
    BAKELINE_ASSERT(cafe != nullptr, "Stacker.cafeDelivery is not set");
    return *cafe;
}

platform::Transform& Stacker::Hand() {
    return *GetTransform().Child(0)->Child(0);
}

} // namespace game
