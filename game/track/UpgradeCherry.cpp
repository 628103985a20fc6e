#include "game/track/UpgradeCherry.h"

#include "game/track/TrackContact.h"

namespace game {

// Stay rather than enter: while any item is inside, the next physics step slows the run again,
// also after another item has left and set the normal speed.
void UpgradeCherry::OnTriggerStay(platform::BoxCollider& other) {
    PaceUpgradeGate(*this, movementData.get(), other, SPEED_INSIDE, ANIMATOR_SPEED_INSIDE);
}

void UpgradeCherry::OnTriggerExit(platform::BoxCollider& other) {
    PaceUpgradeGate(*this, movementData.get(), other, SPEED_AFTER, ANIMATOR_SPEED_AFTER);
}

} // namespace game
