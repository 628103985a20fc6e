#include "content/SignFadeTrack.h"

#include "content/SignFade.h"
#include "game/Placement.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace content {

namespace {
// Room around the window of signs to fade, for the rounding of the camera's distance to a sign.
constexpr float WINDOW_MARGIN = 0.5f;
} // namespace

void SignFadeTrack::Join(SignFade& sign, float z) {
    const auto at = std::upper_bound(_signs.begin(), _signs.end(), z,
                                     [](float value, const Entry& e) { return value < e.z; });
    _signs.insert(at, Entry{&sign, z});
    _current = false;
}

void SignFadeTrack::Leave(SignFade& sign) {
    const auto at =
        std::find_if(_signs.begin(), _signs.end(), [&sign](const Entry& e) { return e.sign == &sign; });
    if (at != _signs.end()) _signs.erase(at);
}

void SignFadeTrack::Fade(platform::World& world) {
    const platform::Camera* camera = platform::Camera::Main(world);
    if (camera == nullptr) {
        _current = false; // nothing is written without a camera
        return;
    }
    // Only the camera that follows the runner trails it; the finish's views look down from above.
    const platform::PositionConstraint* follow = camera->GetComponent<platform::PositionConstraint>();
    const bool following = follow != nullptr && follow->IsEnabled();
    const float cameraZ = following ? game::PlacedPosition(camera->GetTransform()).z : 0.0f;
    if (!_current || camera != _camera || following != _following) {
        FadeAll(cameraZ, following);
    } else if (following) {
        FadeBetween(std::min(_cameraZ, cameraZ), std::max(_cameraZ, cameraZ), cameraZ);
    }
    _camera = camera;
    _cameraZ = cameraZ;
    _following = following;
    _current = true;
}

void SignFadeTrack::FadeAll(float cameraZ, bool following) {
    for (const Entry& e : _signs)
        e.sign->Show(following ? SignFade::ShownAt(e.z - cameraZ) : 1.0f);
}

// Outside the window a sign is wholly shown or wholly gone for both camera places.
void SignFadeTrack::FadeBetween(float fromZ, float toZ, float cameraZ) {
    const float first = fromZ + SignFade::GONE_AHEAD - WINDOW_MARGIN;
    const float last = toZ + SignFade::SHOWN_AHEAD + WINDOW_MARGIN;
    auto it = std::lower_bound(_signs.begin(), _signs.end(), first,
                               [](const Entry& e, float value) { return e.z < value; });
    for (; it != _signs.end() && it->z <= last; ++it)
        it->sign->Show(SignFade::ShownAt(it->z - cameraZ));
}

} // namespace content
