/*
 * Fills the end-line cache on the first call, the only one that needs endLineTransform.
 */
#include "game/flow/Level.h"

#include "platform/scene/Transform.h"

namespace game {

float Level::YEndLinePosition() {
    if (!_zEndLinePosition) _zEndLinePosition = endLineTransform->Position().z;
    return *_zEndLinePosition;
}

} // namespace game
