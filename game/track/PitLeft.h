#pragma once
#include "platform/scene/Component.h"

namespace game {

// A pit on the left of the track: drops the item that falls in, with the items behind it, and
// pulls that item into itself, where it stays.
class PitLeft final : public platform::Component {
public:
    // The item's resting place in the pit's local space (z is the same for both pits).
    static constexpr float TARGET_Y = -0.12f;
    static constexpr float TARGET_X = 0.005f;

    void OnTriggerEnter(platform::BoxCollider& other) override;
};

} // namespace game
