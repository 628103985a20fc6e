#pragma once
#include "game/player/PlayerMovementData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <memory>

namespace game {

class PlayerInputController;

// Moves its object sideways by inputX × frame time × SwerveSpeed and keeps it within ClampX.
class PlayerSwerveController final : public platform::Component {
public:
    std::shared_ptr<PlayerMovementData> movementData;

    PlayerInputController* PlayerInput();
    void Update() override;

private:
    platform::Ref<PlayerInputController> playerInput;
};

} // namespace game
