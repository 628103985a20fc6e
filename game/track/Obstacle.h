#pragma once
#include "platform/scene/Component.h"

namespace game {

// A hazard on the track: every item that touches it is dropped from the stack, with the items
// behind it. The item's own feedback (haptic, pop-up, hiding) is the item's reaction to the tag.
class Obstacle final : public platform::Component {
public:
    void OnTriggerEnter(platform::BoxCollider& other) override;
};

} // namespace game
