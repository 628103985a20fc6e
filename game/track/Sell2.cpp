/*
 * Handles one contact with the sell gate: drop request, feedback, payment, then a carry that ends
 * in the item's destruction. Colliders without a StackableCube stop after the drop request and
 * earn nothing.
 */
#include "game/track/Sell2.h"

#include "game/feedback/Effects.h"
#include "game/feedback/SoundManager.h"
#include "game/shop/ShopManager.h"
#include "game/stack/StackableCube.h"
#include "game/track/TrackContact.h"
#include "platform/feedback/Haptics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace game {

void Sell2::OnTriggerEnter(platform::BoxCollider& other) {
    RequestDrop(other);
    StackableCube* item = ItemOf(other);
    if (item == nullptr) return;
    platform::World& world = GetWorld();
    world.GetHaptics().Play(platform::HapticPreset::LightImpact);
    SoundManager::SellGate(world);
    Effects::SellGate(world, item->GetTransform().Position());
    // Paid per item that enters, also for one that had already been dropped.
    ShopManager::SetMoney(world, ShopManager::Money(world) + WALLET_GAIN);
    // The item must be the gate's child before the moves are made, since their targets are in
    // local space.
    TakeOver(*item, GetTransform());

    platform::Transform& t = item->GetTransform();
    platform::TweenManager& tweens = world.Tweens();
    // The moves run one after the other: z for 0.1 s, then y for 2 s, so the object is destroyed
    // after about 2.1 s.
    tweens.CreateSequence()
        .Append(tweens.LocalMoveZ(t, CARRY_Z, CARRY_Z_DURATION))
        .Append(tweens.LocalMoveY(t, CARRY_Y, CARRY_Y_DURATION))
        .OnComplete([carried = platform::Ref<platform::GameObject>(item->GetGameObject())] {
            if (platform::GameObject* object = carried.Get()) object->GetWorld().Destroy(object);
        });
}

} // namespace game
