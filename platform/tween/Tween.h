#pragma once
#include "platform/tween/Ease.h"
#include "platform/tween/SmallFunction.h"

#include <cstdint>

namespace platform {

class TweenManager;

// Called once when a tween or sequence completes (or is killed with completion).
using TweenCallback = SmallFunction<void(), 48>;
// Called with a value tween's value after every step.
using TweenSetter = SmallFunction<void(float), 48>;

// A weak handle to one tween (index and generation in its manager's pool). It reads as ended once
// the tween has completed, been killed or lost its target; every call on an ended handle does
// nothing. Setters return the handle so calls chain:
//   tweens.Move(transform, target, 0.5f).SetEase(Ease::OutCubic).OnComplete([this] { Arrived(); });
// A handle must not outlive the world whose manager made it.
class Tween {
public:
    Tween() = default;

    // Set: the handle names a tween; alive: that tween is still playing.
    bool IsSet() const { return _manager != nullptr; }
    bool IsAlive() const;
    // Changes the easing; a tween starts with DEFAULT_EASE.
    Tween SetEase(Ease ease);
    // Replaces the completion callback.
    Tween OnComplete(TweenCallback&& callback);
    // Value tweens only: called with the value after every step, and with the end value last.
    Tween OnUpdate(TweenSetter setter);
    // Moves and jumps only: rounds the positions on the way to whole units (the end stays exact).
    Tween SetSnapping(bool snapping);
    // Ends the tween. With completion its target jumps to the end value and the callback runs at
    // once. A tween inside a sequence stands for its sequence: the whole sequence is killed.
    void Kill(bool complete = false);

    float Duration() const;
    // Value tweens: the value of the last step (0 once ended).
    float CurrentValue() const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a._manager == b._manager && a._index == b._index && a._generation == b._generation;
    }

private:
    friend class TweenManager;
    friend class TweenSequence;
    Tween(TweenManager* manager, uint32_t index, uint32_t generation)
        : _manager(manager), _index(index), _generation(generation) {}

    TweenManager* _manager = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

} // namespace platform
