#pragma once
#include "platform/scene/Component.h"

#include <cstdint>

namespace game {

// The sell gate: takes every item that enters, pays the wallet for it, carries it up and away and
// destroys it.
class Sell2 final : public platform::Component {
public:
    static constexpr int32_t WALLET_GAIN = 10;
    static constexpr float CARRY_Z = 0.14f;
    static constexpr float CARRY_Z_DURATION = 0.1f;
    static constexpr float CARRY_Y = 23.0f;
    static constexpr float CARRY_Y_DURATION = 2.0f;

    void OnTriggerEnter(platform::BoxCollider& other) override;
};

} // namespace game
