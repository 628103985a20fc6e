#pragma once
#include "platform/scene/Component.h"

namespace content {

// Confetti over the screen whenever the win screen opens: a few bursts shot up from the bottom
// edge. The particles draw from their own generator, so the game's random draws stay as they are.
class WinConfetti final : public platform::Component {
public:
    void OnEnable() override;
};

} // namespace content
