#pragma once
#include "platform/core/Math.h"

namespace game {

// The one movement data asset, shared by every component that reads or writes the run's speeds.
// Values written while the game runs are not saved.
struct PlayerMovementData {
    float MovementSpeed = 5.0f;
    float SwerveSpeed = 1.0f;
    platform::Vec2 ClampX{-2.0f, 2.0f};
};

} // namespace game
