/*
 * Each frame adds one forward step to the object's placed position, scaled by frame time.
 */
#include "game/player/PlayerMovementController.h"

#include "game/Placement.h"
#include "game/player/PlayerInputController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace game {

PlayerInputController* PlayerMovementController::PlayerInput() {
    // Looked up on this object alone, and again whenever the held reference is empty.
    if (!playerInput) playerInput = GetComponent<PlayerInputController>();
    return playerInput.Get();
}

void PlayerMovementController::Update() {
    platform::Transform& t = GetTransform();
    // At speed 5, a 0.02 frame moves it 0.1.
    MoveTo(t, PlacedPosition(t) +
                  platform::Vec3(0, 0, 1) * GetWorld().GetTime().deltaTime * movementData->MovementSpeed);
}

} // namespace game
