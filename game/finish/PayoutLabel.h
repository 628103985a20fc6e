#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <cstdint>

namespace platform {
class Text;
}

namespace game {

// The sum the win screen pays, as "+N": before the claim what the claim will pay, after it what
// of it has landed in the wallet, counting up as the coins arrive. What the player reads here is
// what reaches the wallet.
class PayoutLabel final : public platform::Component {
public:
    platform::Ref<platform::Text> label;

    void OnEnable() override;
    void Update() override;

private:
    uint32_t _payoutWhenShown = 0;
    int32_t _shown = -1;
};

} // namespace game
