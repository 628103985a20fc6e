/*
 * Each frame turns the pointer's horizontal travel into inputX for other components to read.
 */
#include "game/player/PlayerInputController.h"

#include "platform/scene/World.h"

namespace game {

PlayerInputController* PlayerInputController::instance(platform::World& world) {
    return world.Instances().Get<PlayerInputController>();
}

void PlayerInputController::OnCreate() {
    GetWorld().Instances().Set(this);
}

void PlayerInputController::Update() {
    const platform::PointerState& pointer = GetWorld().Input().State();
    // Starting from the press point keeps the distance from an earlier touch out of the first
    // delta.
    if (pointer.wentDown) lastInputPosition = pointer.position;
    if (pointer.held) {
        // A move of 14 gives 10; the other 4 are dropped.
        inputX = platform::math::Clamp(pointer.position.x - lastInputPosition.x, -INPUT_LIMIT, INPUT_LIMIT);
        lastInputPosition = pointer.position;
    } else if (pointer.wentUp) {
        inputX = 0.0f;
    }
}

} // namespace game
