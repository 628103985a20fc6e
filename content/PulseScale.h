#pragma once
#include "platform/scene/Component.h"

namespace content {

// A gentle breathing of a control's size, to draw the eye to it. Looks only: it runs on the
// unscaled clock and touches nothing but its own object's scale.
class PulseScale final : public platform::Component {
public:
    float amount = 0.06f; // the largest change of scale, either way
    float period = 1.2f;  // seconds per breath

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    double _began = 0.0;
};

} // namespace content
