#pragma once
#include "game/stack/ICafeDelivery.h"
#include "platform/scene/Component.h"

namespace game {

// The cafés' side of a sale at the finish: an open café takes up to three cakes from the top of the
// player's stack to the spots of its counter, and pays for them with a price pop-up.
class CafeDelivery final : public platform::Component, public ICafeDelivery {
public:
    // The longest stack a café serves.
    static constexpr int LARGEST_DELIVERED_STACK = 18;

    void Deliver(Stacker& stacker, int cafe) override;
    void CountObjectsFor(Stacker& stacker, int cafe, int n) override;
    void AddTextForCake(Stacker& stacker, int cafe, int k) override;
};

} // namespace game
