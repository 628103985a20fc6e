#pragma once
// What the track's hazards and gates do with the items that touch them. The track never edits the
// stack itself: it asks the stack owner to drop an item through the event channel.
//
// Order of one contact: the physics tells the item first (its collider is no trigger), then the
// volume's components here. So an item's own reaction to a "Sell" or "HandFree2" tag has already
// set its sell flag when the gate or the hand asks for the drop, and the dropped item does not
// jump; with no such tag the drop jump runs alongside the gate's own moves.
#include "platform/core/Math.h"

namespace platform {
class BoxCollider;
class Component;
class Transform;
} // namespace platform

namespace game {

class StackableCube;
struct PlayerMovementData;

// Raises the drop request for the item on the other collider's object, if it carries one. The
// stack owner drops the item and the items behind it before this returns.
void RequestDrop(platform::BoxCollider& other);

// The item on the other collider's object, or nullptr (the player, other track objects).
StackableCube* ItemOf(platform::BoxCollider& other);

// Ends the item's own reactions and makes it a child of the holder, keeping its world placement.
void TakeOver(StackableCube& item, platform::Transform& holder);

// A pit: drop request, then the item is pulled to the pit's local target (x and y; z is shared).
void SwallowIntoPit(platform::Component& pit, platform::BoxCollider& other, float localY, float localX);

// An upgrade gate sets the run's forward speed and its own animator's speed while items of the
// stack pass it.
void PaceUpgradeGate(platform::Component& gate, PlayerMovementData* movementData, float movementSpeed,
                     float animatorSpeed);

} // namespace game
