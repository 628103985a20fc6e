#pragma once
// Sweeps its object from side to side across the track: a moving hazard's motion. The object's
// local x swings about centerX by up to sweep, once there and back per period, in game time.
#include "platform/scene/Component.h"

namespace content {

class SweepMover final : public platform::Component {
public:
    float centerX = 0.0f;
    float sweep = 2.0f;
    float period = 2.0f; // seconds for a full sweep there and back
    float phase = 0.0f;  // fraction of a period to start from

    // Where the object stands at a game time.
    float XAt(double time) const;

    void OnStart() override;
    void Update() override;
};

} // namespace content
