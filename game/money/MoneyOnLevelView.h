#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <cstdint>

namespace platform {
class Text;
}

namespace game {

// The label that shows the money of the level during the run, with a pulse on every change.
class MoneyOnLevelView final : public platform::Component {
public:
    platform::Ref<platform::Text> moneyOnLevel_text;

    void OnCreate() override;

private:
    void OnMoneyChanged(int32_t value);
};

} // namespace game
