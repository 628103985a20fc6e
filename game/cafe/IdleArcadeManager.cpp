#include "game/cafe/IdleArcadeManager.h"

#include "game/feedback/SoundManager.h"
#include "game/flow/Events.h"
#include "game/shop/ShopManager.h"
#include "platform/core/Assert.h"
#include "platform/scene/Animator.h"
#include "platform/scene/World.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"

#include <string>

namespace game {

namespace {

constexpr int BUTTON_CHILD = 1;
constexpr int OFFER_HIDES_CHILD = 2;
constexpr int OFFER_CHILD = 3;
constexpr int PEOPLE_ANIMATOR_CHILD = 5;
constexpr int PEOPLE_CHILDREN[] = {6, 7, 8};
constexpr double PEOPLE_DELAY = 0.3;
constexpr double PEOPLE_DURATION = 4.5;

platform::GameObject& ChildOf(platform::GameObject& zone, int index) {
    platform::GameObject* child = zone.Child(index);
    BAKELINE_ASSERT(child != nullptr, "café zone " + zone.name + " has no child " + std::to_string(index));
    return *child;
}

template <class T>
T& Part(platform::GameObject& object, const char* what) {
    T* part = object.GetComponent<T>();
    BAKELINE_ASSERT(part != nullptr, "café zone object " + object.name + " has no " + what);
    return *part;
}

void ShowBoughtLook(platform::GameObject& zone) {
    for (int i = 0; i <= 3; ++i)
        ChildOf(zone, i).SetActive(false);
    ChildOf(zone, 4).SetActive(true);
    ChildOf(zone, 5).SetActive(true);
    Part<platform::Animator>(zone, "animator").SetEnabled(false);
}

void ShowOffer(platform::GameObject& zone) {
    platform::GameObject& button = ChildOf(zone, BUTTON_CHILD);
    ChildOf(zone, OFFER_HIDES_CHILD).SetActive(false);
    ChildOf(zone, OFFER_CHILD).SetActive(true);
    ChildOf(button, 0).SetActive(true);
    Part<platform::Animator>(zone, "animator").SetEnabled(true);
    Part<platform::Button>(button, "button").SetEnabled(true);
}

void ShowPeopleAndCake(platform::GameObject& zone, bool shown) {
    Part<platform::Animator>(ChildOf(zone, PEOPLE_ANIMATOR_CHILD), "animator").SetEnabled(shown);
    for (int child : PEOPLE_CHILDREN)
        ChildOf(zone, child).SetActive(shown);
}

platform::TimedSequence PeopleAndCake(platform::Ref<platform::GameObject> zone) {
    co_await platform::Wait(PEOPLE_DELAY);
    if (platform::GameObject* z = zone.Get()) ShowPeopleAndCake(*z, true);
    co_await platform::Wait(PEOPLE_DURATION);
    if (platform::GameObject* z = zone.Get()) ShowPeopleAndCake(*z, false);
}

// Back to the look the zone has before it is affordable: the offer dims and its button cannot be
// pressed. Only an offer that is shown is withdrawn, so the scene's own start look stays as built.
void WithdrawOffer(platform::GameObject& zone) {
    platform::GameObject& button = ChildOf(zone, BUTTON_CHILD);
    platform::Button& press = Part<platform::Button>(button, "button");
    if (!press.IsEnabled()) return;
    ChildOf(zone, OFFER_HIDES_CHILD).SetActive(true);
    ChildOf(zone, OFFER_CHILD).SetActive(false);
    ChildOf(button, 0).SetActive(false);
    Part<platform::Animator>(zone, "animator").SetEnabled(false);
    press.SetEnabled(false);
}

// The offer follows the wallet: shown while it holds the price, withdrawn when it falls below (a
// skin bought in the shop), so a lit button never takes a press that does nothing.
template <class Wallet>
void OfferWhenAffordable(platform::GameObject* zone, int32_t price, int32_t bought, Wallet wallet) {
    if (zone == nullptr || bought != 0) return;
    if (wallet() >= price) {
        ShowOffer(*zone);
    } else {
        WithdrawOffer(*zone);
    }
}

} // namespace

IdleArcadeManager* IdleArcadeManager::instance(platform::World& world) {
    return world.Instances().Get<IdleArcadeManager>();
}

void IdleArcadeManager::OnCreate() {
    GetWorld().Instances().Set(this);
    CustomEventSystem::Events::Of(GetWorld())
        .OnStartState.AddListener(CustomEventSystem::Callback<>::Of<&IdleArcadeManager::OnStartState>(*this));
    UpdateInfoAboutZones();
}

void IdleArcadeManager::OnDestroy() {
    CustomEventSystem::Events::Of(GetWorld())
        .OnStartState.RemoveListener(
            CustomEventSystem::Callback<>::Of<&IdleArcadeManager::OnStartState>(*this));
}

void IdleArcadeManager::OnStartState() {
    if (instance(GetWorld()) == this) UpdateInfoAboutZones();
}

void IdleArcadeManager::Update() {
    CheckMoneyForBuyZone();
}

void IdleArcadeManager::UpdateInfoAboutZones() {
    platform::Store& store = GetWorld().GetStore();
    _buyZone1 = store.GetInt(BUY_ZONE1_KEY, 0);
    _buyZone2 = store.GetInt(BUY_ZONE2_KEY, 0);
    if (_buyZone1 == 1 && zone1) ShowBoughtLook(*zone1);
    if (_buyZone2 == 1 && zone2) ShowBoughtLook(*zone2);
}

void IdleArcadeManager::CheckMoneyForBuyZone() {
    auto wallet = [this] { return WalletMoney(); };
    OfferWhenAffordable(zone1.Get(), ZONE1_PRICE, _buyZone1, wallet);
    OfferWhenAffordable(zone2.Get(), ZONE2_PRICE, _buyZone2, wallet);
}

// The offers look at the wallet every frame; the store is read again only once it has changed.
int32_t IdleArcadeManager::WalletMoney() {
    const platform::Store& store = GetWorld().GetStore();
    if (store.Revision() != _walletRevision) {
        _wallet = ShopManager::Money(GetWorld());
        _walletRevision = store.Revision();
    }
    return _wallet;
}

void IdleArcadeManager::PurchasedZone1() {
    Purchase(zone1, ZONE1_PRICE, BUY_ZONE1_KEY, _buyZone1, "Zone1 - Purchased");
}

void IdleArcadeManager::PurchasedZone2() {
    Purchase(zone2, ZONE2_PRICE, BUY_ZONE2_KEY, _buyZone2, "Zone2 - Purchased");
}

// An offer outlives the money that made it, so the click checks the wallet again: a zone is paid
// for in full or not bought at all. A zone already bought is not paid for twice.
void IdleArcadeManager::Purchase(platform::Ref<platform::GameObject> zone, int32_t price, const char* key,
                                 int32_t& bought, const char* logLine) {
    platform::World& world = GetWorld();
    const int32_t money = ShopManager::Money(world);
    platform::GameObject* z = zone.Get();
    if (z == nullptr || bought == 1 || money < price) return;
    ShopManager::SetMoney(world, money - price);
    bought = 1;
    world.GetStore().SetInt(key, 1);
    ShowBoughtLook(*z);
    SoundManager::Purchase(world);
    world.GetLog().Info(logLine);
}

void IdleArcadeManager::PeopleAndCakeZone1() {
    platform::StartSequence(*this, CorZone1());
}
void IdleArcadeManager::PeopleAndCakeZone2() {
    platform::StartSequence(*this, CorZone2());
}

platform::TimedSequence IdleArcadeManager::CorZone1() {
    if (!zone1) return {};
    return PeopleAndCake(zone1);
}

platform::TimedSequence IdleArcadeManager::CorZone2() {
    if (!zone2) return {};
    return PeopleAndCake(zone2);
}

} // namespace game
