/*
 * Sends each entering collider to the shared pit routine with this pit's own targets.
 */
#include "game/track/PitRight.h"

#include "game/track/TrackContact.h"

namespace game {

void PitRight::OnTriggerEnter(platform::BoxCollider& other) {
    SwallowIntoPit(*this, other, TARGET_Y, TARGET_X);
}

} // namespace game
