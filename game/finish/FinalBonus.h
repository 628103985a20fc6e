#pragma once
#include "platform/scene/Component.h"

namespace game {

// A marker on the finish objects; nothing looks it up.
class FinalBonus final : public platform::Component {};

} // namespace game
