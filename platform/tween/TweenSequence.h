#pragma once
#include "platform/tween/Tween.h"

#include <cstdint>

namespace platform {

// A weak handle to a sequence: tweens played one after another, with one completion callback for
// the whole. Build it in the frame it is made (an empty sequence completes at the next step).
//   tweens.CreateSequence().Append(tweens.Scale(t, big, 0.1f)).Append(tweens.Scale(t, one, 0.1f))
//       .OnComplete([] { ... });
// The first tween plays with the start values it took when it was made; each later one takes its
// start values when its turn comes, so tweens on one property chain naturally. Time left over when a
// tween ends within a frame goes to the next one, so the whole lasts exactly the sum of its parts.
// If the target of any of its tweens is destroyed, the sequence ends silently.
class TweenSequence {
public:
    TweenSequence() = default;

    // Set: the handle names a sequence; alive: that sequence is still playing.
    bool IsSet() const { return _manager != nullptr; }
    bool IsAlive() const;
    // Takes a tween (of the same manager, not yet in a sequence) as the last part.
    TweenSequence Append(Tween tween);
    // A pause as the last part.
    TweenSequence AppendInterval(float seconds);
    TweenSequence OnComplete(TweenCallback&& callback);
    // With completion every remaining part jumps to its end in order (their callbacks run), then the
    // sequence's callback runs.
    void Kill(bool complete = false);
    // The sum of the parts' durations.
    float Duration() const;

private:
    friend class TweenManager;
    TweenSequence(TweenManager* manager, uint32_t index, uint32_t generation)
        : _manager(manager), _index(index), _generation(generation) {}

    TweenManager* _manager = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

} // namespace platform
