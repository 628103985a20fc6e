#include "game/player/PlayerSwerveController.h"

#include "game/player/PlayerInputController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace game {

PlayerInputController* PlayerSwerveController::PlayerInput() {
    if (!playerInput) playerInput = GetComponentInParent<PlayerInputController>();
    return playerInput.Get();
}

void PlayerSwerveController::Update() {
    PlayerInputController* input = PlayerInput();
    if (input == nullptr) return;
    platform::Transform& t = GetTransform();
    platform::Vec3 p = t.Position();
    // The pixel delta of the frame times the frame time: the same finger movement moves less at a
    // higher frame rate. That is how the run has always steered.
    p.x += input->InputX() * GetWorld().GetTime().deltaTime * movementData->SwerveSpeed;
    t.SetPosition(p);

    platform::Vec3 clamped = t.Position();
    clamped.x = platform::math::Clamp(clamped.x, movementData->ClampX.x, movementData->ClampX.y);
    t.SetPosition(clamped);
}

} // namespace game
