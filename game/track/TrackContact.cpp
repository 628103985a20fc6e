/*
 * Holds the steps that pits and gates share, so that the components on the track stay thin. A pit
 * contact runs from the drop request through haptic, sound and effect to the takeover and the pull
 * into place. The functions keep no state; what they change lives in the item, the movement data
 * and the animator.
 */
#include "game/track/TrackContact.h"

#include "game/feedback/Effects.h"
#include "game/feedback/SoundManager.h"
#include "game/flow/Events.h"
#include "game/player/PlayerMovementData.h"
#include "game/stack/StackableCube.h"
#include "platform/core/Assert.h"
#include "platform/feedback/Haptics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

#include <string>

namespace game {

namespace {
constexpr float PIT_LOCAL_Z = 0.00077f;
constexpr float PIT_DURATION = 1.0f;
} // namespace

void RequestDrop(platform::BoxCollider& other) {
    platform::GameObject& object = other.GetGameObject();
    // An object without an IStackable raises no event, so callers may pass on whatever collider
    // they touched.
    if (IStackable* stackable = object.GetComponent<IStackable>()) {
        CustomEventSystem::Events::Of(object.GetWorld()).OnObstacleCollision.Invoke(stackable);
    }
}

StackableCube* ItemOf(platform::BoxCollider& other) {
    return other.GetGameObject().GetComponent<StackableCube>();
}

void TakeOver(StackableCube& item, platform::Transform& holder) {
    // Disabled before it is moved under the holder, so the component is already off when its
    // parent changes.
    item.SetEnabled(false);
    item.GetTransform().SetParent(&holder, true);
}

void SwallowIntoPit(platform::Component& pit, platform::BoxCollider& other, float localY, float localX) {
    RequestDrop(other);
    StackableCube* item = ItemOf(other);
    if (item == nullptr) return;
    platform::World& world = pit.GetWorld();
    world.GetHaptics().Play(platform::HapticPreset::Warning);
    SoundManager::HazardHit(world);
    Effects::HazardHit(world, item->GetTransform().Position());
    TakeOver(*item, pit.GetTransform());
    // A drop jump started by the request runs alongside for its half second; these run on to the
    // end, so the item always comes to rest at the pit's target.
    platform::Transform& t = item->GetTransform();
    platform::TweenManager& tweens = world.Tweens();
    // Three separate tweens rather than a sequence: all axes move at once and arrive together
    // after one second.
    tweens.LocalMoveZ(t, PIT_LOCAL_Z, PIT_DURATION);
    tweens.LocalMoveY(t, localY, PIT_DURATION);
    tweens.LocalMoveX(t, localX, PIT_DURATION);
}

void PaceUpgradeGate(platform::Component& gate, PlayerMovementData* movementData, float movementSpeed,
                     float animatorSpeed) {
    const std::string& name = gate.GetGameObject().name;
    BAKELINE_ASSERT(movementData != nullptr, "upgrade gate '" + name + "' has no movementData");
    platform::Animator* animator = gate.GetComponent<platform::Animator>();
    // Both checks stand before the writes, so the pair of speeds is set together. The cream gate,
    // for example, passes 4.0 and 2.5 while items are inside, 5.0 and 1.3 afterwards.
    BAKELINE_ASSERT(animator != nullptr, "upgrade gate '" + name + "' has no Animator on its own object");
    movementData->MovementSpeed = movementSpeed;
    animator->speed = animatorSpeed;
}

} // namespace game
