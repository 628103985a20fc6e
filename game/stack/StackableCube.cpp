#include "game/stack/StackableCube.h"

#include "game/Tags.h"
#include "game/feedback/Effects.h"
#include "game/feedback/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/shop/ShopManager.h"
#include "game/stack/Stacker.h"
#include "platform/core/Assert.h"
#include "platform/core/Wrapping.h"
#include "platform/feedback/Haptics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

using platform::Vec3;

namespace {

const Vec3 HAND_POPUP_OFFSET{1.9f, 1.4f, 0.5f};
const Vec3 DYNAMIC_POPUP_OFFSET{1.0f, 0.7f, 0.5f};
const Vec3 STATIC_POPUP_OFFSET{1.9f, 1.4f, 0.5f};
constexpr float HAND_POPUP_LIFETIME = 0.2f;
constexpr float OBSTACLE_POPUP_LIFETIME = 0.35f;
constexpr float DESTRUCTION_EFFECT_HEIGHT = 0.8f;
constexpr float DESTRUCTION_EFFECT_LIFETIME = 1.0f;

// The sell icons: where each starts under the panel (integer ranges, upper bound exclusive), and the
// anchored point of the wallet counter they fly to.
struct IconStart {
    int minX, maxX, minY, maxY;
};
constexpr IconStart ICON_A{-70, 70, 100, 360};
constexpr IconStart ICON_B{-50, 50, 200, 260};
constexpr float ICON_SCALE = 1.2f;
constexpr float ICON_TARGET_X = 442.0f;
constexpr float ICON_TARGET_Y = 830.0f;
constexpr float ICON_FLIGHT = 0.4f;
constexpr int32_t SELL_ICON_GAIN = 5;

// Adds to the wallet with 32-bit wrap-around rather than overflowing into undefined behaviour.
using platform::WrappingAdd;

// A money icon under the panel; its start is placed by LaunchSellIcon.
platform::GameObject& SpawnSellIcon(platform::World& world, const GameManager& gm) {
    platform::GameObject& icon = world.Instantiate(gm.moneyForSell);
    icon.GetTransform().SetParent(gm.parentPanels.Get(), true);
    return icon;
}

// Puts the icon at a random start and sends it to the wallet counter: it is hidden when it reaches
// the counter's height and destroyed when its flight is over (both flights end together), after
// paying `gain` into the wallet.
void LaunchSellIcon(platform::World& world, platform::GameObject& icon, const IconStart& start,
                    int32_t gain) {
    platform::Transform& t = icon.GetTransform();
    const int x = world.GetRandom().Range(start.minX, start.maxX);
    const int y = world.GetRandom().Range(start.minY, start.maxY);
    t.SetLocalPosition({static_cast<float>(x), static_cast<float>(y), 0.0f});
    t.SetLocalRotation(platform::math::Identity());
    t.SetLocalScale(Vec3(ICON_SCALE));
    platform::RectTransform* rect = icon.GetComponent<platform::RectTransform>();
    BAKELINE_ASSERT(rect != nullptr,
                    fmt::format("GameManager.moneyForSell: '{}' has no RectTransform", icon.name));
    platform::TweenManager& tweens = world.Tweens();
    const platform::Ref<platform::GameObject> shown(icon);
    tweens.AnchoredPositionY(*rect, ICON_TARGET_Y, ICON_FLIGHT)
        .SetEase(platform::Ease::InOutBack)
        .OnComplete([shown] {
            if (platform::GameObject* o = shown.Get()) o->SetActive(false);
        });
    // The coin belongs to the flight, not to the item: it arrives whatever becomes of the item
    // meanwhile.
    tweens.AnchoredPositionX(*rect, ICON_TARGET_X, ICON_FLIGHT)
        .SetEase(platform::Ease::InOutBack)
        .OnComplete([&world, shown, gain] {
            if (gain != 0) ShopManager::SetMoney(world, WrappingAdd(ShopManager::Money(world), gain));
            if (platform::GameObject* o = shown.Get()) world.Destroy(o);
        });
}

} // namespace

// ---------------------------------------------------------------- the item

platform::BoxCollider* StackableCube::Collider() {
    if (!collider) {
        // The item itself first (also while it is hidden), then its active descendants.
        platform::BoxCollider* found = Component::GetComponent<platform::BoxCollider>();
        if (found == nullptr) {
            for (platform::Transform* child : Component::GetTransform().Children()) {
                found = child->GetGameObject().GetComponentInChildren<platform::BoxCollider>();
                if (found != nullptr) break;
            }
        }
        collider = found;
    }
    return collider.Get();
}

void StackableCube::OnStacked() {
    // Completing the running punch first puts the item back at the scale that punch began from,
    // so repeated stacking never grows or shrinks it.
    scaleTween.Kill(true);
    scaleTween = StartPunch(Vec3(1.0f) * SCALE_MULTIPLIER, SCALE_DURATION);
}

platform::Tween StackableCube::StartPunch(Vec3 amplitude, float duration) {
    platform::Transform& t = Component::GetTransform();
    if (scaleTween.IsAlive()) {
        // A punch is still swinging and is left to run. The new one swings about the scale the
        // item rests at, not about the middle of a swing: a punch ends where it began, so starting
        // mid-swing would leave the item at that swing's size for good.
        t.SetLocalScale(_restScale);
    } else {
        _restScale = t.LocalScale();
    }
    return GetWorld().Tweens().PunchScale(t, amplitude, duration, 2, 1.0f);
}

void StackableCube::OnUnstacked() {
    platform::BoxCollider* box = Collider();
    if (box != nullptr) box->SetEnabled(false);
    platform::Transform& t = Component::GetTransform();
    t.SetParent(nullptr, true);
    if (sell) return;

    platform::World& world = GetWorld();
    const Vec3 p = t.Position();
    const Vec3 r = world.GetRandom().InsideUnitSphere();
    const Vec3 landing{p.x + r.x * JUMP_RADIUS, 0.0f, p.z + r.z * JUMP_RADIUS};
    world.Tweens().Jump(t, landing, 1.0f, 1, 0.5f).OnComplete([item = platform::Ref<StackableCube>(this)] {
        if (StackableCube* cube = item.Get()) {
            if (platform::BoxCollider* c = cube->Collider()) c->SetEnabled(true);
        }
    });
}

void StackableCube::OnDestroy() {
    Stacker* owner = Stacker::instance(GetWorld());
    if (owner == nullptr) return;
    std::vector<platform::Ref<IStackable>>& stacks = owner->Stacks();
    const IStackable* self = this;
    stacks.erase(
        std::remove_if(stacks.begin(), stacks.end(),
                       [self](const platform::Ref<IStackable>& entry) { return entry.Get() == self; }),
        stacks.end());
}

// ---------------------------------------------------------------- what the item meets

// The physics tells the item (its collider is no trigger) before the volume's own components, so
// for one contact this reaction runs first: a sell volume or the hand finds `sell` already set and
// the drop they request makes no jump.
void StackableCube::OnTriggerEnter(platform::BoxCollider& other) {
    platform::GameObject& volume = other.GetGameObject();
    if (PassIngredientGate(volume)) return;
    ReactToHazard(other);
}

void StackableCube::ReactToHazard(platform::BoxCollider& other) {
    platform::GameObject& volume = other.GetGameObject();
    const Vec3 at = volume.GetTransform().Position();
    if (volume.CompareTag(tags::HAND_FREE2)) {
        // The hand closes its volume on the first item it takes. Another item that reached it in
        // the same physics step still hears of that contact (before the hand, which no longer
        // does): it was not taken and must not react as if it were.
        if (other.IsEnabled()) SeizedByHand(at);
    } else if (volume.CompareTag(tags::DYNAMIC_OBSTACLE)) {
        HitDynamicObstacle(at);
    } else if (volume.CompareTag(tags::STATIC_OBSTACLE)) {
        HitStaticObstacle(at);
    } else if (volume.CompareTag(tags::SELL)) {
        PassSellVolume();
    }
}

void StackableCube::SeizedByHand(const Vec3& at) {
    GetWorld().GetHaptics().Play(platform::HapticPreset::Failure);
    SoundManager::HazardHit(GetWorld());
    Effects::HazardHit(GetWorld(), Component::GetTransform().Position());
    sell = true;
    SpawnPopUp(numPrefabMinus, "numPrefabMinus", at + HAND_POPUP_OFFSET, HAND_POPUP_LIFETIME);
    GetWorld().Destroy(&SpawnDestructionEffect(at), DESTRUCTION_EFFECT_LIFETIME);
}

void StackableCube::HitDynamicObstacle(const Vec3& at) {
    GetWorld().GetHaptics().Play(platform::HapticPreset::Failure);
    SoundManager::HazardHit(GetWorld());
    Effects::HazardHit(GetWorld(), Component::GetTransform().Position());
    SpawnPopUp(numPrefabMinus, "numPrefabMinus", at + DYNAMIC_POPUP_OFFSET, OBSTACLE_POPUP_LIFETIME);
}

void StackableCube::HitStaticObstacle(const Vec3& at) {
    GetWorld().GetHaptics().Play(platform::HapticPreset::Failure);
    SoundManager::HazardHit(GetWorld());
    Effects::HazardHit(GetWorld(), Component::GetTransform().Position());
    SpawnPopUp(numPrefabMinus, "numPrefabMinus", at + STATIC_POPUP_OFFSET, OBSTACLE_POPUP_LIFETIME);
    platform::GameObject& effect = SpawnDestructionEffect(at);
    // Hidden, not destroyed: the item stays in the stack until a track object drops it.
    Component::GetGameObject().SetActive(false);
    GetWorld().Destroy(&effect, DESTRUCTION_EFFECT_LIFETIME);
}

void StackableCube::PassSellVolume() {
    platform::World& world = GetWorld();
    sell = true;
    SoundManager::SellGate(world);
    Effects::SellGate(world, Component::GetTransform().Position());
    const GameManager* gm = GameManager::Instance(world);
    BAKELINE_ASSERT(gm != nullptr, "a sell volume was met with no GameManager in the world");
    BAKELINE_ASSERT(gm->moneyForSell.IsSet(), "GameManager.moneyForSell is not set");
    BAKELINE_ASSERT(gm->parentPanels.Get() != nullptr, "GameManager.parentPanels is not set");
    platform::GameObject& iconA = SpawnSellIcon(world, *gm);
    platform::GameObject& iconB = SpawnSellIcon(world, *gm);
    LaunchSellIcon(world, iconA, ICON_A, SELL_ICON_GAIN);
    LaunchSellIcon(world, iconB, ICON_B, 0);
}

// ---------------------------------------------------------------- spawned feedback

platform::GameObject& StackableCube::Spawn(const platform::ObjectTemplate& recipe, std::string_view field) {
    BAKELINE_ASSERT(recipe.IsSet(), fmt::format("StackableCube on '{}': {} is not set",
                                                Component::GetGameObject().name, field));
    return GetWorld().Instantiate(recipe);
}

void StackableCube::SpawnPopUp(const platform::ObjectTemplate& popUp, std::string_view field, const Vec3& at,
                               float lifetime) {
    platform::World& world = GetWorld();
    platform::GameObject& shown = Spawn(popUp, field);
    platform::Transform& t = shown.GetTransform();
    t.SetPosition(at);
    platform::TweenManager& tweens = world.Tweens();
    tweens.Scale(t, Vec3(1.7f), 0.1f).OnComplete([&tweens, target = platform::Ref<platform::Transform>(t)] {
        if (platform::Transform* settled = target.Get()) tweens.Scale(*settled, Vec3(1.1f), 0.1f);
    });
    world.Destroy(&shown, lifetime);
}

platform::GameObject& StackableCube::SpawnDestructionEffect(const Vec3& at) {
    platform::GameObject& effect = Spawn(fxDestroyObjStatic, "fxDestroyObjStatic");
    effect.GetTransform().SetPosition(at + Vec3(0.0f, DESTRUCTION_EFFECT_HEIGHT, 0.0f));
    return effect;
}

} // namespace game
