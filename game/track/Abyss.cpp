/*
 * Sinks a stackable item that enters the trigger by tweening its local height to SINK_Y, and
 * ignores contacts that yield no item.
 */
#include "game/track/Abyss.h"

#include "game/stack/StackableCube.h"
#include "game/track/TrackContact.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace game {

void Abyss::OnTriggerEnter(platform::BoxCollider& other) {
    StackableCube* item = ItemOf(other);
    if (item == nullptr) return;
    GetWorld().Tweens().LocalMoveY(item->GetTransform(), SINK_Y, SINK_DURATION);
}

} // namespace game
