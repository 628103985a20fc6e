#pragma once

namespace game {

class Stacker;

// The café deliveries as the stack owner calls on them. Declared beside the stack owner and made by
// the cafés (game/cafe/CafeDelivery), so that the stack does not depend on the cafés; the scene
// wires the one that serves the player's stack into Stacker.cafeDelivery.
class ICafeDelivery {
public:
    virtual ~ICafeDelivery() = default;
    // Café 1 or 2 takes what it can of the stack as it stands: nothing from an empty stack, nor from
    // one too long for its counter.
    virtual void Deliver(Stacker& stacker, int cafe) = 0;
    // The one rule of the deliveries: café 1 or 2 takes up to three cakes from the top of a stack of
    // exactly n items, 1 to 18.
    virtual void CountObjectsFor(Stacker& stacker, int cafe, int n) = 0;
    // The price pop-up of k cakes (1 to 3) delivered to café 1 or 2, with their money for the level.
    virtual void AddTextForCake(Stacker& stacker, int cafe, int k) = 0;
};

} // namespace game
