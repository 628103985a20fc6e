#pragma once
#include "platform/tween/Tween.h"
#include "platform/tween/TweenLane.h"

#include <vector>

namespace platform {

// Plain float tweens (and the pauses of sequences). The values live here, column by column, so a
// block advances in loops the compiler vectorises. Setters run after every lane has advanced
// (RunSetters), so what they start or kill never meets a lane half-way through a step.
class ValueLane final : public TweenLaneBase {
public:
    size_t Add(uint32_t slot, float from, float to, float duration, Ease ease) {
        const size_t i = _clock.Add(slot, duration, ease);
        if (i >= _from.size()) Resize(_clock.Capacity());
        _from[i] = from;
        _to[i] = to;
        _value[i] = from;
        return i;
    }
    float Value(size_t i) const { return _value[i]; }
    void SetSetter(size_t i, TweenSetter setter);

    void Advance(float dt, float* progress, float* eased) override;
    // Calls the setter of every running entry that exists now with its value.
    void RunSetters();

    bool CaptureAt(size_t) override { return true; } // the start value is given, not read
    bool ApplyAt(size_t i, float u) override;
    void Reserve(size_t capacity) override;
    void Move(size_t from, size_t to) override;
    void Truncate(size_t size) override;

private:
    void CallSetter(size_t i);
    void Resize(size_t capacity);

    std::vector<float> _from;
    std::vector<float> _to;
    std::vector<float> _value;
    std::vector<TweenSetter> _setter;
    size_t _setterCount = 0;
};

} // namespace platform
