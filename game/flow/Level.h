#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <optional>

namespace platform {
class Transform;
}

namespace game {

// On each level template: knows where the level's end line is.
class Level final : public platform::Component {
public:
    platform::Ref<platform::Transform> endLineTransform;

    // World z of the end line, read once and remembered: a later move of the line is not seen.
    float YEndLinePosition();

private:
    std::optional<float> _zEndLinePosition;
};

} // namespace game
