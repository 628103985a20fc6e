#pragma once
#include "platform/scene/Component.h"

namespace game {

// The finish money object that rises with the elevator.
class FinalBonusMoney final : public platform::Component {
public:
    // Back to its place at the foot of the elevator.
    void StartPosMoney();
};

} // namespace game
