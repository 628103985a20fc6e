#pragma once
#include "platform/scene/Component.h"

namespace game {

// On the sell button: a press also plays the people-and-cake scene of every bought café zone.
class SellButton final : public platform::Component {
public:
    void CheckPushOnSellButton();
};

} // namespace game
