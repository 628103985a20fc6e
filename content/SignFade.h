#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Image;
class Text;
} // namespace platform

namespace content {

class SignFadeTrack;

// Fades a gate's sign out once the runner is through the gate: the following camera trails the
// runner, and a sign between the two would cover the runner and the front of the stack. Looks only:
// it reads the camera's place and touches nothing but the sign's colours.
//
// The signs of a world fade together, from their track (SignFadeTrack): a sign joins it while it is
// live, and the first sign on the track fades the ones whose fade can have changed.
class SignFade final : public platform::Component {
public:
    // The sign shows in full while it is at least this far ahead of the following camera, and is
    // gone when it is this close (metres along the run; the camera trails the runner by 8).
    static constexpr float SHOWN_AHEAD = 7.6f;
    static constexpr float GONE_AHEAD = 6.4f;

    platform::Ref<platform::Image> pill;
    platform::Ref<platform::Text> label;

    // How much of a sign shows at a distance ahead of the following camera: 0 to 1.
    static float ShownAt(float ahead);
    // Shows the sign's colours at that share of the alpha they were made with.
    void Show(float shown);

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Join();

    float _pillAlpha = 1.0f;
    float _labelAlpha = 1.0f;
    SignFadeTrack* _track = nullptr; // the world's, once started
    bool _joined = false;
};

} // namespace content
