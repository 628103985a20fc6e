#pragma once
#include "platform/scene/Component.h"

namespace game {

// The drop at the side of the track: items that reach it sink out of sight. It asks for no drop;
// a dropped item is a root object, so its local height is its world height.
class Abyss final : public platform::Component {
public:
    static constexpr float SINK_Y = -5.0f;
    static constexpr float SINK_DURATION = 2.0f;

    void OnTriggerEnter(platform::BoxCollider& other) override;
};

} // namespace game
