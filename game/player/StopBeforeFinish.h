#pragma once
#include "game/player/PlayerMovementData.h"
#include "platform/scene/Component.h"

#include <memory>

namespace game {

// A trigger on the track that stops the run when the player's body enters it.
class StopBeforeFinish final : public platform::Component {
public:
    std::shared_ptr<PlayerMovementData> movementData;

    void OnTriggerEnter(platform::BoxCollider& other) override;
};

} // namespace game
