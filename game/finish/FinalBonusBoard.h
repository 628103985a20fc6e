#pragma once
#include "platform/scene/Component.h"

namespace game {

// A bonus board along the elevator: pulses when the rising player passes, lights up where it stops.
// Its first child is the board's text, hidden at rest.
class FinalBonusBoard final : public platform::Component {
public:
    void OnTriggerEnter(platform::BoxCollider& other) override;
    void OnTriggerStay(platform::BoxCollider& other) override;

private:
    void Pulse();
    void LightUp();
};

} // namespace game
