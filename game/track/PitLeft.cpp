/*
 * Sends each entering collider to the shared pit routine with this pit's own targets.
 */
#include "game/track/PitLeft.h"

#include "game/track/TrackContact.h"

namespace game {

void PitLeft::OnTriggerEnter(platform::BoxCollider& other) {
    SwallowIntoPit(*this, other, TARGET_Y, TARGET_X);
}

} // namespace game
