#pragma once
#include "platform/core/Math.h"

namespace platform {
class Button;
class World;
} // namespace platform

namespace app {

// The bot's one finger on the screen: it taps buttons where they are drawn and drags to steer, all
// through the world's pointer input, so the game and the UI routing see exactly what a touch gives.
class Finger {
public:
    // Where a tap would land on the button: the centre of its rectangle for a screen element, the
    // projection of its box for a button standing in the scene. False when the button cannot be
    // pressed now: not clickable, off the screen, or covered by something that would take the tap.
    static bool TapPoint(platform::World& world, platform::Button& button, platform::Vec2& point);

    // A press and a release in the next frame at the button's tap point. False (and nothing is
    // sent) when the finger is down or the button cannot be pressed now.
    bool Tap(platform::World& world, platform::Button& button);

    void Press(platform::World& world, platform::Vec2 at);
    // Moves the held finger sideways by dx pixels.
    void Drag(platform::World& world, float dx);
    void Lift(platform::World& world);

    bool IsDown() const { return _down; }
    platform::Vec2 Position() const { return _position; }

private:
    bool _down = false;
    platform::Vec2 _position{0.0f};
};

} // namespace app
