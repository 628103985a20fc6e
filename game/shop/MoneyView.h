#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <cstdint>

namespace platform {
class Text;
}

namespace game {

// The label that shows the wallet; it follows every write of the wallet with a short pulse.
class MoneyView final : public platform::Component {
public:
    platform::Ref<platform::Text> text_UI;

    void OnCreate() override;

private:
    void OnMoneyChanged(int32_t value);
};

} // namespace game
