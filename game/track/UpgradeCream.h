#pragma once
#include "game/player/PlayerMovementData.h"
#include "game/track/ItemsInside.h"
#include "platform/scene/Component.h"

#include <memory>

namespace game {

// An upgrade gate: the run slows and the gate spins faster while items of the stack pass through it.
class UpgradeCream final : public platform::Component {
public:
    static constexpr float SPEED_INSIDE = 4.0f;
    static constexpr float SPEED_AFTER = 5.0f;
    static constexpr float ANIMATOR_SPEED_INSIDE = 2.5f;
    static constexpr float ANIMATOR_SPEED_AFTER = 1.3f;

    // The one movement data asset the player's run reads.
    std::shared_ptr<PlayerMovementData> movementData;

    void OnTriggerStay(platform::BoxCollider& other) override;
    void OnTriggerExit(platform::BoxCollider& other) override;
    // Items can go without an exit report; the last of them gone gives the run its speed back.
    void Update() override;

private:
    ItemsInside _inside;
};

} // namespace game
