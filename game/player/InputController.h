#pragma once
#include "platform/scene/Component.h"

namespace game {

// Marks the input object; no behaviour.
class InputController final : public platform::Component {};

} // namespace game
