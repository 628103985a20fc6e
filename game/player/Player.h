#pragma once
#include "platform/scene/Component.h"

namespace game {

// Marks the player object; no behaviour.
class Player final : public platform::Component {};

} // namespace game
