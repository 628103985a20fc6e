/*
 * Passes each collider that enters the volume on as a drop request.
 */
#include "game/track/Obstacle.h"

#include "game/track/TrackContact.h"

namespace game {

void Obstacle::OnTriggerEnter(platform::BoxCollider& other) {
    RequestDrop(other);
}

} // namespace game
