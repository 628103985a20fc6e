#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class GameObject;
class Transform;
} // namespace platform

namespace game {

// The win screen's own motion: a glow that keeps turning, the progress slider filling a moment after
// the screen opens, and the claim button shown after a pause.
class WinPanel final : public platform::Component {
public:
    static constexpr float GET_BUTTON_DELAY = 3.0f;
    static constexpr float FILL_IMAGE_DELAY = 0.3f;
    // A fixed step per frame: the glow turns faster at a higher frame rate.
    static constexpr float GLOW_DEGREES_PER_FRAME = 0.3f;

    platform::Ref<platform::GameObject> getButton;
    platform::Ref<platform::Transform> ozarenieImage;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OpenGetButton();
    void OpenFillImage();
};

} // namespace game
