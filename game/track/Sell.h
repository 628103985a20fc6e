#pragma once
#include "platform/scene/Component.h"

namespace game {

// A marker that level makers place on selling pieces; no game code looks it up. The items react
// to the "Sell" tag, and the Sell2 component does the gate's work.
class Sell final : public platform::Component {};

} // namespace game
