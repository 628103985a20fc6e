/*
 * Resets a frame for refilling; the cleared vectors keep their capacity, which saves allocations
 * from frame to frame.
 */
#include "render/model/SceneFrame.h"

namespace render {

void SceneFrame::Clear() {
    hasCamera = false;
    view = projection = viewProjection = platform::Mat4(1.0f);
    cameraPosition = platform::Vec3(0.0f);
    mirrored = false;
    fogFromScene = false;
    instances.clear();
    batches.clear();
    shadows.clear();
}

} // namespace render
