#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Image;
class Slider;
} // namespace platform

namespace content {

// The HUD's bar of the way from where the run began to the level's end line: it fills as the
// player's z goes from its value when the HUD was shown to the end line's z. It only reads the game.
class RunProgressBar final : public platform::Component {
public:
    platform::Ref<platform::Slider> bar;
    // Hidden while the filled part is shorter than it is tall: a pill that narrow draws as a blot.
    platform::Ref<platform::Image> fill;
    float shortestFill = 0.06f;

    void OnEnable() override;
    void Update() override;

private:
    void Show(float progress);
    // The end line of the level in play, when there is one.
    bool EndLineZ(float& z) const;
    bool PlayerZ(float& z) const;

    float _startZ = 0.0f;
};

} // namespace content
