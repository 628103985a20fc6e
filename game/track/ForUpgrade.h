#pragma once
#include "platform/scene/Component.h"

namespace game {

// A marker that level makers place on upgrade pieces; no game code looks it up.
class ForUpgrade final : public platform::Component {};

} // namespace game
