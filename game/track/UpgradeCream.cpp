#include "game/track/UpgradeCream.h"

#include "game/track/TrackContact.h"

namespace game {

// Stay rather than enter: while any item of the stack is inside, the next physics step slows the
// run again, also after another item has left and set the normal speed. Other colliders (the
// player's own, items lying loose or dropped) never set the pace.
void UpgradeCream::OnTriggerStay(platform::BoxCollider& other) {
    if (_inside.Stay(other)) PaceUpgradeGate(*this, movementData.get(), SPEED_INSIDE, ANIMATOR_SPEED_INSIDE);
}

void UpgradeCream::OnTriggerExit(platform::BoxCollider& other) {
    if (_inside.Exit(other)) PaceUpgradeGate(*this, movementData.get(), SPEED_AFTER, ANIMATOR_SPEED_AFTER);
}

void UpgradeCream::Update() {
    if (_inside.ForgetGone()) PaceUpgradeGate(*this, movementData.get(), SPEED_AFTER, ANIMATOR_SPEED_AFTER);
}

} // namespace game
