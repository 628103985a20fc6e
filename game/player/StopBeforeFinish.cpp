/*
 * Sets the shared MovementSpeed to 0 when a GRAPHICS-tagged collider enters; SwerveSpeed stays as
 * it is.
 */
#include "game/player/StopBeforeFinish.h"

#include "game/Tags.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"

namespace game {

void StopBeforeFinish::OnTriggerEnter(platform::BoxCollider& other) {
    if (other.GetGameObject().CompareTag(tags::GRAPHICS)) movementData->MovementSpeed = 0.0f;
}

} // namespace game
