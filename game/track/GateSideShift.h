#pragma once
#include "game/stack/ISideShift.h"
#include "platform/scene/Component.h"

namespace game {

// The side shift of the topping gates: a cream, second cream or cherry gate moves the player's body
// toward the side its marker (RightUpgrade, LeftUpgrade) names.
class GateSideShift final : public platform::Component, public ISideShift {
public:
    bool TrySideShift(Stacker& stacker, platform::GameObject& touched) override;
};

} // namespace game
