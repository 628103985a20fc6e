#pragma once
#include "platform/core/Math.h"

#include <vector>

namespace platform {

// The primary pointer (first touch or left mouse button) as the game sees it in one frame.
// Positions are in screen pixels with the origin at the bottom-left corner.
struct PointerState {
    bool wentDown = false; // pressed during this frame
    bool held = false;     // down at the end of this frame (also on the frame it went down)
    bool wentUp = false;   // released during this frame
    Vec2 position{0.0f};
};

enum class PointerAction { Down, Move, Up };

struct PointerEvent {
    PointerAction action = PointerAction::Move;
    Vec2 position{0.0f};
};

// Collects pointer events from a source (window, script, replay) and turns those that arrived
// since the last frame into the state of the next frame.
class Pointer {
public:
    void Push(const PointerEvent& event) { _queue.push_back(event); }
    void Down(Vec2 p) { Push({PointerAction::Down, p}); }
    void Move(Vec2 p) { Push({PointerAction::Move, p}); }
    void Up(Vec2 p) { Push({PointerAction::Up, p}); }

    // Called by the world at the start of a frame.
    void BeginFrame();
    const PointerState& State() const { return _state; }
    // The events that made this frame's state, in arrival order (for recordings).
    const std::vector<PointerEvent>& FrameEvents() const { return _frameEvents; }

    // Screen size in pixels; the UI scales its reference resolution to it.
    Vec2 screenSize{1080.0f, 1920.0f};

private:
    std::vector<PointerEvent> _queue;
    std::vector<PointerEvent> _frameEvents;
    PointerState _state;
};

} // namespace platform
