#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace game {

// Turns the horizontal movement of the pointer into the per-frame value inputX.
class PlayerInputController final : public platform::Component {
public:
    static constexpr float INPUT_LIMIT = 10.0f;

    static PlayerInputController* instance(platform::World& world);

    float inputX = 0.0f;
    float InputX() const { return inputX; }

    void OnCreate() override;
    void Update() override;

private:
    platform::Vec2 lastInputPosition{0.0f};
};

} // namespace game
