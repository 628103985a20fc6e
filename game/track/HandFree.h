#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class GameObject;
}

namespace game {

// The hand beside the track: seizes the first item that reaches it and then reacts to nothing
// more. The items behind the seized one are dropped and jump away.
class HandFree final : public platform::Component {
public:
    static constexpr const char* ANIMATOR_PARAMETER = "HandFree2";

    // The object whose animator plays the grab.
    platform::Ref<platform::GameObject> parentHand;

    void OnTriggerEnter(platform::BoxCollider& other) override;
};

} // namespace game
