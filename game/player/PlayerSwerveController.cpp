#include "game/player/PlayerSwerveController.h"

#include "game/Placement.h"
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
    platform::Vec3 p = PlacedPosition(t);
    // The pixel delta of the frame times the frame time: the same finger movement moves less at a
    // higher frame rate. That is how the run has always steered.
    p.x += input->InputX() * GetWorld().GetTime().deltaTime * movementData->SwerveSpeed;
    if (t.Parent() == nullptr) {
        // A root stands exactly where it is put, so the clamp can come before the one move.
        p.x = platform::math::Clamp(p.x, movementData->ClampX.x, movementData->ClampX.y);
        MoveTo(t, p);
        return;
    }
    // Under a parent the move rounds through the parent's space: clamp where it landed.
    t.SetPosition(p);
    platform::Vec3 clamped = t.Position();
    clamped.x = platform::math::Clamp(clamped.x, movementData->ClampX.x, movementData->ClampX.y);
    t.SetPosition(clamped);
}

} // namespace game
