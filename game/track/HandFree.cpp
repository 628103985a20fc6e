/*
 * Takes an item out of the player's line when it touches the hand, closes the hand's trigger and
 * plays the grab. A contact that yields no item still goes through RequestDrop, but leaves the
 * hand open for the next one.
 */
#include "game/track/HandFree.h"

#include "game/stack/StackableCube.h"
#include "game/track/TrackContact.h"
#include "platform/core/Assert.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace game {

void HandFree::OnTriggerEnter(platform::BoxCollider& other) {
    RequestDrop(other);
    StackableCube* item = ItemOf(other);
    if (item == nullptr) return;
    TakeOver(*item, GetTransform());
    // Once used, the hand stays closed: nothing enables this collider again.
    platform::BoxCollider* volume = GetComponent<platform::BoxCollider>();
    BAKELINE_ASSERT(volume != nullptr,
                    "hand '" + GetGameObject().name + "' has no BoxCollider on its own object");
    volume->SetEnabled(false);
    // An unset parentHand also gives a null animator, so the assertion below covers both cases.
    platform::Animator* animator = parentHand ? parentHand->GetComponent<platform::Animator>() : nullptr;
    BAKELINE_ASSERT(animator != nullptr, "hand '" + GetGameObject().name + "': parentHand has no Animator");
    animator->SetBool(ANIMATOR_PARAMETER, true);

    platform::Transform& t = item->GetTransform();
    platform::TweenManager& tweens = GetWorld().Tweens();
    // Appended tweens run one after another: three moves of 0.1 s place the item, then x eases
    // back from 1.571774 to 1.27 over 1 s, 1.3 s in total.
    tweens.CreateSequence()
        .Append(tweens.LocalMoveX(t, 1.571774f, 0.1f))
        .Append(tweens.LocalMoveZ(t, 0.14f, 0.1f))
        .Append(tweens.LocalMoveY(t, -0.557f, 0.1f))
        .Append(tweens.LocalMoveX(t, 1.27f, 1.0f));
}

} // namespace game
