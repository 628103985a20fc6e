#include "platform/tween/ValueLane.h"

#include <algorithm>
#include <utility>

namespace platform {

void ValueLane::Resize(size_t capacity) {
    _from.resize(capacity);
    _to.resize(capacity);
    _value.resize(capacity);
    _setter.resize(capacity);
}

void ValueLane::SetSetter(size_t i, TweenSetter setter) {
    if (_setter[i]) --_setterCount;
    _setter[i] = std::move(setter);
    if (_setter[i]) ++_setterCount;
}

void ValueLane::Advance(float dt, float* progress, float* eased) {
    const size_t count = _clock.Size();
    _clock.SetAdvanced(count);
    uint32_t finished = 0;
    for (size_t begin = 0; begin < count; begin += TWEEN_BLOCK) {
        const size_t n = std::min(TWEEN_BLOCK, count - begin);
        finished += _clock.Progress(begin, n, dt, progress);
        _clock.EaseBlock(begin, n, progress, eased);
        // Killed and parked entries compute their start value here, which nobody reads.
        const float* from = _from.data() + begin;
        const float* to = _to.data() + begin;
        float* value = _value.data() + begin;
        for (size_t j = 0; j < n; ++j)
            value[j] = progress[j] >= 1.0f ? to[j] : from[j] + (to[j] - from[j]) * eased[j];
    }
    if (finished > 0) _clock.SetNeedsScan();
}

void ValueLane::RunSetters() {
    if (_setterCount == 0) return;
    const size_t count = _clock.Size();
    for (size_t i = 0; i < count; ++i) {
        if (_clock.State(i) == LaneState::Running) CallSetter(i);
    }
}

bool ValueLane::ApplyAt(size_t i, float u) {
    _value[i] = u >= 1.0f ? _to[i] : _from[i] + (_to[i] - _from[i]) * EaseValue(_clock.EaseOf(i), u);
    CallSetter(i);
    return true;
}

void ValueLane::CallSetter(size_t i) {
    if (!_setter[i]) return;
    // Held outside the column while it runs: what it starts may grow the columns.
    TweenSetter setter = std::move(_setter[i]);
    setter(_value[i]);
    if (!_setter[i]) _setter[i] = std::move(setter);
}

void ValueLane::Reserve(size_t capacity) {
    _clock.Reserve(capacity);
    if (_from.size() < _clock.Capacity()) Resize(_clock.Capacity());
}

void ValueLane::Move(size_t from, size_t to) {
    _clock.Move(from, to);
    _from[to] = _from[from];
    _to[to] = _to[from];
    _value[to] = _value[from];
    _setter[to] = std::move(_setter[from]);
}

void ValueLane::Truncate(size_t size) {
    // Compaction moved the setters of the entries kept below `size` and overwrote those of the
    // dropped ones; what is left beyond belongs to dropped entries too.
    for (size_t i = size; i < _clock.Size(); ++i)
        _setter[i].Reset();
    _clock.Truncate(size);
    size_t setters = 0;
    if (_setterCount > 0) {
        for (size_t i = 0; i < size; ++i)
            setters += _setter[i] ? 1u : 0u;
    }
    _setterCount = setters;
}

} // namespace platform
