#include "content/SignFade.h"

#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace content {

void SignFade::OnStart() {
    if (const platform::Image* image = pill.Get()) _pillAlpha = image->color.a;
    if (const platform::Text* text = label.Get()) _labelAlpha = text->color.a;
}

void SignFade::Update() {
    const platform::Camera* camera = platform::Camera::Main(GetWorld());
    if (camera == nullptr) return;
    // Only the camera that follows the runner trails it; the finish's views look down from above.
    const platform::PositionConstraint* follow = camera->GetComponent<platform::PositionConstraint>();
    float shown = 1.0f;
    if (follow != nullptr && follow->IsEnabled()) {
        const float ahead = GetTransform().Position().z - camera->GetTransform().Position().z;
        shown = std::clamp((ahead - GONE_AHEAD) / (SHOWN_AHEAD - GONE_AHEAD), 0.0f, 1.0f);
    }
    if (platform::Image* image = pill.Get()) image->color.a = _pillAlpha * shown;
    if (platform::Text* text = label.Get()) text->color.a = _labelAlpha * shown;
}

} // namespace content
