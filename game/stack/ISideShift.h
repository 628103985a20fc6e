#pragma once

namespace platform {
class GameObject;
}

namespace game {

class Stacker;

// What a touched side of a topping gate does to the player: the stack owner's trigger handler asks
// it after the items and before the finish. Declared beside the stack owner and made by the track
// (game/track/GateSideShift), which knows the gates' side markers; the scene wires it into
// Stacker.sideShift.
class ISideShift {
public:
    virtual ~ISideShift() = default;
    // Shifts the player's body sideways when the touched object is a side of a topping gate; true
    // when it did, and the touch is then taken.
    virtual bool TrySideShift(Stacker& stacker, platform::GameObject& touched) = 0;
};

} // namespace game
