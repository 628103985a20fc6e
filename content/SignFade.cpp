/*
 * Keeps a gate sign on its world's fade track while it is enabled and scales its colours when the
 * track asks.
 */
#include "content/SignFade.h"

#include "content/SignFadeTrack.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace content {

// At 7.0 ahead, (7.0 - 6.4) / 1.2 gives 0.5.
float SignFade::ShownAt(float ahead) {
    return std::clamp((ahead - GONE_AHEAD) / (SHOWN_AHEAD - GONE_AHEAD), 0.0f, 1.0f);
}

void SignFade::Show(float shown) {
    if (platform::Image* image = pill.Get()) image->color.a = _pillAlpha * shown;
    if (platform::Text* text = label.Get()) text->color.a = _labelAlpha * shown;
}

void SignFade::OnStart() {
    // The alphas must be read before Join: Show overwrites them, and a later reading would
    // compound the fade.
    if (const platform::Image* image = pill.Get()) _pillAlpha = image->color.a;
    if (const platform::Text* text = label.Get()) _labelAlpha = text->color.a;
    _track = &GetWorld().Instances().Shared<SignFadeTrack>();
    Join();
}

void SignFade::OnEnable() {
    if (_track != nullptr) Join(); // enabled again after its start
}

void SignFade::OnDisable() {
    if (!_joined) return;
    _track->Leave(*this);
    _joined = false;
}

void SignFade::Join() {
    if (_joined) return;
    _track->Join(*this, GetTransform().Position().z);
    _joined = true;
}

void SignFade::Update() {
    // Only the driving sign does the work, once for the whole track.
    if (_track->Drives(*this)) _track->Fade(GetWorld());
}

} // namespace content
