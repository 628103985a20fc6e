#pragma once
#include "platform/scene/Component.h"

namespace game {

// Side marker of a topping gate: touching the gate shifts the player's body to the right.
class RightUpgrade final : public platform::Component {};

} // namespace game
