#pragma once
#include "game/player/PlayerMovementData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <memory>

namespace game {

class PlayerInputController;

// Runs its object forward along the world's +z at MovementSpeed, whatever its rotation.
class PlayerMovementController final : public platform::Component {
public:
    std::shared_ptr<PlayerMovementData> movementData;

    PlayerInputController* PlayerInput();
    void Update() override;

private:
    platform::Ref<PlayerInputController> playerInput;
};

} // namespace game
