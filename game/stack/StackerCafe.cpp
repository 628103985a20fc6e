// The café deliveries of the finish: the sequences the sell button starts, the deliveries by
// stack size and the price pop-ups.
#include "game/Places.h"
#include "game/flow/GameManager.h"
#include "game/stack/StackableCube.h"
#include "game/stack/Stacker.h"
#include "platform/core/Assert.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Camera.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace game {

using platform::Vec3;

namespace {

// ---------------------------------------------------------------- the run to the elevator

constexpr float CAMERA_RUN_DURATION = 4.0f;
const Vec3 CAMERA_RISE_EULER{20.0f, 0.0f, 0.0f};
constexpr float CAMERA_RISE_ABOVE_ELEVATOR = 3.5f;
constexpr float CAMERA_RISE_DURATION = 2.0f;
constexpr float RUN_SPEED = 12.0f;
constexpr double DELIVERY_TO_RUN = 1.0;
constexpr double RUN_TO_RISE = 3.2;

// With both cafés open one press starts two café sequences; each would load another level if it
// raised the elevator too. The sequences of one press carry the frame of the press as their token,
// and only the first of them to reach the run claims it; the other ends there.
struct ElevatorRunClaim {
    std::optional<uint64_t> token;
};

bool ClaimRun(platform::World& world, uint64_t token) {
    ElevatorRunClaim& claim = world.Instances().Shared<ElevatorRunClaim>();
    if (claim.token == token) return false;
    claim.token = token;
    return true;
}

void RunToElevator(Stacker& stacker) {
    stacker.movementData->MovementSpeed = RUN_SPEED;
    platform::World& world = stacker.GetWorld();
    platform::Camera* camera = platform::Camera::Main(world);
    if (camera == nullptr) return;
    if (auto* follow = camera->GetComponent<platform::PositionConstraint>()) follow->SetEnabled(false);
    platform::Transform& view = camera->GetTransform();
    world.Tweens().Move(view, places::ELEVATOR_RUN_VIEW_POSITION, CAMERA_RUN_DURATION);
    world.Tweens().Rotate(view, places::ELEVATOR_RUN_VIEW_EULER, CAMERA_RUN_DURATION);
}

void RiseWithElevator(Stacker& stacker) {
    stacker.FinishElevator();
    platform::World& world = stacker.GetWorld();
    platform::Camera* camera = platform::Camera::Main(world);
    if (camera == nullptr) return;
    platform::Transform& view = camera->GetTransform();
    const float height = static_cast<float>(stacker.valueElevator) + CAMERA_RISE_ABOVE_ELEVATOR;
    world.Tweens().MoveY(view, height, CAMERA_RISE_DURATION).SetEase(platform::Ease::OutCubic);
    world.Tweens().Rotate(view, CAMERA_RISE_EULER, CAMERA_RISE_DURATION);
}

// ---------------------------------------------------------------- deliveries by stack size

// The tables hold plain functions: read from a table of member pointers, the optimised sanitizer
// build warns of an uninitialised value.
template <void (Stacker::*Member)()>
void CallOn(Stacker& stacker) {
    (stacker.*Member)();
}
using Delivery = void (*)(Stacker&);
constexpr int LARGEST_DELIVERED_STACK = 18;

constexpr Delivery CAFE1_DELIVERIES[LARGEST_DELIVERED_STACK] = {
    &CallOn<&Stacker::CountObjectsFor1Zone1>,  &CallOn<&Stacker::CountObjectsFor1Zone2>,
    &CallOn<&Stacker::CountObjectsFor1Zone3>,  &CallOn<&Stacker::CountObjectsFor1Zone4>,
    &CallOn<&Stacker::CountObjectsFor1Zone5>,  &CallOn<&Stacker::CountObjectsFor1Zone6>,
    &CallOn<&Stacker::CountObjectsFor1Zone7>,  &CallOn<&Stacker::CountObjectsFor1Zone8>,
    &CallOn<&Stacker::CountObjectsFor1Zone9>,  &CallOn<&Stacker::CountObjectsFor1Zone10>,
    &CallOn<&Stacker::CountObjectsFor1Zone11>, &CallOn<&Stacker::CountObjectsFor1Zone12>,
    &CallOn<&Stacker::CountObjectsFor1Zone13>, &CallOn<&Stacker::CountObjectsFor1Zone14>,
    &CallOn<&Stacker::CountObjectsFor1Zone15>, &CallOn<&Stacker::CountObjectsFor1Zone16>,
    &CallOn<&Stacker::CountObjectsFor1Zone17>, &CallOn<&Stacker::CountObjectsFor1Zone18>};
constexpr Delivery CAFE2_DELIVERIES[LARGEST_DELIVERED_STACK] = {
    &CallOn<&Stacker::CountObjectsFor2Zone1>,  &CallOn<&Stacker::CountObjectsFor2Zone2>,
    &CallOn<&Stacker::CountObjectsFor2Zone3>,  &CallOn<&Stacker::CountObjectsFor2Zone4>,
    &CallOn<&Stacker::CountObjectsFor2Zone5>,  &CallOn<&Stacker::CountObjectsFor2Zone6>,
    &CallOn<&Stacker::CountObjectsFor2Zone7>,  &CallOn<&Stacker::CountObjectsFor2Zone8>,
    &CallOn<&Stacker::CountObjectsFor2Zone9>,  &CallOn<&Stacker::CountObjectsFor2Zone10>,
    &CallOn<&Stacker::CountObjectsFor2Zone11>, &CallOn<&Stacker::CountObjectsFor2Zone12>,
    &CallOn<&Stacker::CountObjectsFor2Zone13>, &CallOn<&Stacker::CountObjectsFor2Zone14>,
    &CallOn<&Stacker::CountObjectsFor2Zone15>, &CallOn<&Stacker::CountObjectsFor2Zone16>,
    &CallOn<&Stacker::CountObjectsFor2Zone17>, &CallOn<&Stacker::CountObjectsFor2Zone18>};

// A café takes nothing from an empty stack, nor from one too long for its counter.
void DeliverToCafe(Stacker& stacker, int cafe) {
    const size_t n = stacker.Stacks().size();
    if (n < 1 || n > LARGEST_DELIVERED_STACK) return;
    const Delivery* family = cafe == 1 ? CAFE1_DELIVERIES : CAFE2_DELIVERIES;
    family[n - 1](stacker);
}

// cafe 0 is the finish without an open café: no delivery, and the run starts at once.
platform::TimedSequence CafeSequence(platform::Ref<Stacker> self, int cafe, uint64_t token) {
    co_await platform::Wait(0);
    if (cafe != 0) {
        if (Stacker* stacker = self.Get()) DeliverToCafe(*stacker, cafe);
        co_await platform::Wait(DELIVERY_TO_RUN);
    }
    Stacker* stacker = self.Get();
    if (stacker == nullptr || !ClaimRun(stacker->GetWorld(), token)) co_return;
    RunToElevator(*stacker);
    co_await platform::Wait(RUN_TO_RISE);
    if (Stacker* rising = self.Get()) RiseWithElevator(*rising);
}

// ---------------------------------------------------------------- counter spots

struct CounterSpot {
    Vec3 target;
    float scale;
};

// The scale a delivered cake settles to, by its place among the k delivered, from the lowest up.
constexpr float COUNTER_SCALES[3] = {0.5293336f, 0.4737833f, 0.5876119f};

// The spot of the j-th of k delivered cakes, counted from the top item down. Café 1 fills its
// counter's spots from the first one with the lowest cake; café 2 gives its first spot to the top
// cake.
CounterSpot CounterSpotFor(int cafe, int k, int j) {
    const int fromBottom = k - 1 - j;
    const int spot = cafe == 1 ? fromBottom : j;
    return {places::CAFE_COUNTER_SPOTS[cafe - 1][spot], COUNTER_SCALES[fromBottom]};
}

constexpr float HOP_HEIGHT = 2.0f;
constexpr int HOPS = 1;
constexpr float HOP_DURATION = 0.8f;
constexpr float SETTLE_SCALE_DURATION = 0.7f;

void SendToCounter(platform::Transform& item, const CounterSpot& spot) {
    platform::World& world = item.GetWorld();
    platform::GameObject& object = item.GetGameObject();
    if (auto* cube = object.GetComponent<StackableCube>()) cube->SetEnabled(false);
    world.Tweens().Jump(item, spot.target, HOP_HEIGHT, HOPS, HOP_DURATION, false);
    world.Tweens().Scale(item, Vec3(spot.scale), SETTLE_SCALE_DURATION);
    if (auto* box = object.GetComponent<platform::BoxCollider>()) box->SetEnabled(false);
    item.SetParent(nullptr, true);
}

// ---------------------------------------------------------------- price pop-ups

// The pop-up operation by café and by the number k of cakes delivered.
constexpr Delivery PRICE_POP_UPS[2][3] = {
    {&CallOn<&Stacker::AddTextForCake20Cafe1>, &CallOn<&Stacker::AddTextForCake40Cafe1>,
     &CallOn<&Stacker::AddTextForCake60Cafe1>},
    {&CallOn<&Stacker::AddTextForCake40Cafe2>, &CallOn<&Stacker::AddTextForCake80Cafe2>,
     &CallOn<&Stacker::AddTextForCake120Cafe2>},
};

struct PricePopUp {
    int32_t amount;
    platform::ObjectTemplate GameManager::*popUp;
    const char* popUpName;
    Vec3 startPosition;
    float yTarget;
};

const Vec3 CAFE1_POP_UP_START{306.0f, -236.0f, 0.0f};
const Vec3 CAFE2_POP_UP_START{251.0f, 298.0f, 0.0f};
constexpr float CAFE1_POP_UP_Y = -476.0f;
constexpr float CAFE2_POP_UP_Y = -260.0f;
constexpr float POP_UP_X = -22.0f;
constexpr float POP_UP_SLIDE_DURATION = 0.5f;
constexpr float POP_UP_SCALE = 100.0f;
constexpr float POP_UP_HOLD_DURATION = 0.8f;
constexpr float POP_UP_SHRINK_DURATION = 0.2f;
constexpr float POP_UP_LIFETIME = 4.0f;

const PricePopUp CAKE20_CAFE1{20, &GameManager::moneyOnFinish1Cafe20, "moneyOnFinish1Cafe20",
                              CAFE1_POP_UP_START, CAFE1_POP_UP_Y};
const PricePopUp CAKE40_CAFE1{40, &GameManager::moneyOnFinish1Cafe40, "moneyOnFinish1Cafe40",
                              CAFE1_POP_UP_START, CAFE1_POP_UP_Y};
const PricePopUp CAKE60_CAFE1{60, &GameManager::moneyOnFinish1Cafe60, "moneyOnFinish1Cafe60",
                              CAFE1_POP_UP_START, CAFE1_POP_UP_Y};
const PricePopUp CAKE40_CAFE2{40, &GameManager::moneyOnFinish2Cafe40, "moneyOnFinish2Cafe40",
                              CAFE2_POP_UP_START, CAFE2_POP_UP_Y};
const PricePopUp CAKE80_CAFE2{80, &GameManager::moneyOnFinish2Cafe80, "moneyOnFinish2Cafe80",
                              CAFE2_POP_UP_START, CAFE2_POP_UP_Y};
const PricePopUp CAKE120_CAFE2{120, &GameManager::moneyOnFinish2Cafe120, "moneyOnFinish2Cafe120",
                               CAFE2_POP_UP_START, CAFE2_POP_UP_Y};

// The pop-up slides sideways, then down, holds its size and shrinks away as the slide ends.
void AnimatePricePopUp(platform::TweenManager& tweens, platform::RectTransform& rect, float yTarget) {
    tweens.AnchoredPositionX(rect, POP_UP_X, POP_UP_SLIDE_DURATION)
        .SetEase(platform::Ease::OutCubic)
        .OnComplete([&tweens, target = platform::Ref<platform::RectTransform>(rect), yTarget] {
            if (platform::RectTransform* r = target.Get())
                tweens.AnchoredPositionY(*r, yTarget, POP_UP_SLIDE_DURATION);
        });
    platform::Transform& t = rect.GetTransform();
    tweens.Scale(t, Vec3(POP_UP_SCALE), POP_UP_HOLD_DURATION)
        .OnComplete([&tweens, target = platform::Ref<platform::Transform>(t)] {
            if (platform::Transform* shrinking = target.Get())
                tweens.Scale(*shrinking, Vec3(0.0f), POP_UP_SHRINK_DURATION);
        });
}

void ShowPricePopUp(Stacker& stacker, const PricePopUp& price) {
    stacker.AddMoneyOnLevel(price.amount);
    platform::World& world = stacker.GetWorld();
    GameManager* gm = GameManager::Instance(world);
    const platform::ObjectTemplate& recipe = gm->*price.popUp;
    BAKELINE_ASSERT(recipe.IsSet(), std::string("GameManager.") + price.popUpName + " is not set");
    platform::GameObject& popUp = world.Instantiate(recipe, gm->parentPanels.Get(), true);
    platform::Transform& t = popUp.GetTransform();
    t.SetLocalPosition(price.startPosition);
    t.SetLocalRotation(platform::math::Identity());
    t.SetLocalScale(Vec3(POP_UP_SCALE));
    platform::RectTransform* rect = popUp.GetComponent<platform::RectTransform>();
    BAKELINE_ASSERT(rect != nullptr, std::string("GameManager.") + price.popUpName +
                                         " makes a pop-up without a RectTransform");
    AnimatePricePopUp(world.Tweens(), *rect, price.yTarget);
    world.Destroy(&popUp, POP_UP_LIFETIME);
}

} // namespace

// ---------------------------------------------------------------- the sequences

platform::TimedSequence Stacker::NonActiveZone() {
    return CafeSequence(platform::Ref<Stacker>(this), 0, GetWorld().GetTime().frameCount);
}
platform::TimedSequence Stacker::CheckActiveZone1() {
    return CafeSequence(platform::Ref<Stacker>(this), 1, GetWorld().GetTime().frameCount);
}
platform::TimedSequence Stacker::CheckActiveZone2() {
    return CafeSequence(platform::Ref<Stacker>(this), 2, GetWorld().GetTime().frameCount);
}

// ---------------------------------------------------------------- the delivery rule

void Stacker::CountObjectsFor(int cafe, int n) {
    BAKELINE_ASSERT((cafe == 1 || cafe == 2) && n >= 1 && n <= LARGEST_DELIVERED_STACK,
                    "a café delivery is for café 1 or 2 and a stack of 1 to 18 items");
    BAKELINE_ASSERT(static_cast<int>(_stacks.size()) == n,
                    "a café delivery for a stack of n items runs only on a stack of exactly n items");
    const int k = std::min(n, 3);
    PRICE_POP_UPS[cafe - 1][k - 1](*this);
    // A plain removal: the items are not told, and the money of the level stays.
    for (int i = n - 1; i >= n - k; --i)
        _stacks.erase(_stacks.begin() + i);
    // From the top down, so that the lower items keep their child index while each leaves.
    for (int j = 0; j < k; ++j) {
        if (platform::Transform* item = _stackHolder->Child(n - 1 - j))
            SendToCounter(*item, CounterSpotFor(cafe, k, j));
    }
}

void Stacker::CountObjectsFor1Zone1() {
    CountObjectsFor(1, 1);
}
void Stacker::CountObjectsFor1Zone2() {
    CountObjectsFor(1, 2);
}
void Stacker::CountObjectsFor1Zone3() {
    CountObjectsFor(1, 3);
}
void Stacker::CountObjectsFor1Zone4() {
    CountObjectsFor(1, 4);
}
void Stacker::CountObjectsFor1Zone5() {
    CountObjectsFor(1, 5);
}
void Stacker::CountObjectsFor1Zone6() {
    CountObjectsFor(1, 6);
}
void Stacker::CountObjectsFor1Zone7() {
    CountObjectsFor(1, 7);
}
void Stacker::CountObjectsFor1Zone8() {
    CountObjectsFor(1, 8);
}
void Stacker::CountObjectsFor1Zone9() {
    CountObjectsFor(1, 9);
}
void Stacker::CountObjectsFor1Zone10() {
    CountObjectsFor(1, 10);
}
void Stacker::CountObjectsFor1Zone11() {
    CountObjectsFor(1, 11);
}
void Stacker::CountObjectsFor1Zone12() {
    CountObjectsFor(1, 12);
}
void Stacker::CountObjectsFor1Zone13() {
    CountObjectsFor(1, 13);
}
void Stacker::CountObjectsFor1Zone14() {
    CountObjectsFor(1, 14);
}
void Stacker::CountObjectsFor1Zone15() {
    CountObjectsFor(1, 15);
}
void Stacker::CountObjectsFor1Zone16() {
    CountObjectsFor(1, 16);
}
void Stacker::CountObjectsFor1Zone17() {
    CountObjectsFor(1, 17);
}
void Stacker::CountObjectsFor1Zone18() {
    CountObjectsFor(1, 18);
}
void Stacker::CountObjectsFor2Zone1() {
    CountObjectsFor(2, 1);
}
void Stacker::CountObjectsFor2Zone2() {
    CountObjectsFor(2, 2);
}
void Stacker::CountObjectsFor2Zone3() {
    CountObjectsFor(2, 3);
}
void Stacker::CountObjectsFor2Zone4() {
    CountObjectsFor(2, 4);
}
void Stacker::CountObjectsFor2Zone5() {
    CountObjectsFor(2, 5);
}
void Stacker::CountObjectsFor2Zone6() {
    CountObjectsFor(2, 6);
}
void Stacker::CountObjectsFor2Zone7() {
    CountObjectsFor(2, 7);
}
void Stacker::CountObjectsFor2Zone8() {
    CountObjectsFor(2, 8);
}
void Stacker::CountObjectsFor2Zone9() {
    CountObjectsFor(2, 9);
}
void Stacker::CountObjectsFor2Zone10() {
    CountObjectsFor(2, 10);
}
void Stacker::CountObjectsFor2Zone11() {
    CountObjectsFor(2, 11);
}
void Stacker::CountObjectsFor2Zone12() {
    CountObjectsFor(2, 12);
}
void Stacker::CountObjectsFor2Zone13() {
    CountObjectsFor(2, 13);
}
void Stacker::CountObjectsFor2Zone14() {
    CountObjectsFor(2, 14);
}
void Stacker::CountObjectsFor2Zone15() {
    CountObjectsFor(2, 15);
}
void Stacker::CountObjectsFor2Zone16() {
    CountObjectsFor(2, 16);
}
void Stacker::CountObjectsFor2Zone17() {
    CountObjectsFor(2, 17);
}
void Stacker::CountObjectsFor2Zone18() {
    CountObjectsFor(2, 18);
}

// ---------------------------------------------------------------- the price pop-ups

void Stacker::AddTextForCake20Cafe1() {
    ShowPricePopUp(*this, CAKE20_CAFE1);
}
void Stacker::AddTextForCake40Cafe1() {
    ShowPricePopUp(*this, CAKE40_CAFE1);
}
void Stacker::AddTextForCake60Cafe1() {
    ShowPricePopUp(*this, CAKE60_CAFE1);
}
void Stacker::AddTextForCake40Cafe2() {
    ShowPricePopUp(*this, CAKE40_CAFE2);
}
void Stacker::AddTextForCake80Cafe2() {
    ShowPricePopUp(*this, CAKE80_CAFE2);
}
void Stacker::AddTextForCake120Cafe2() {
    ShowPricePopUp(*this, CAKE120_CAFE2);
}

} // namespace game
