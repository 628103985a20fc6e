#pragma once
#include "platform/tween/TweenClock.h"
#include "platform/tween/TweenKinds.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// Entries advanced per block: the scratch columns of a block stay in the first-level cache.
constexpr size_t TWEEN_BLOCK = 256;
// How many entries ahead a lane asks for its targets' memory.
constexpr size_t PREFETCH_DISTANCE = 16;

// One lane of tweens: every tween that writes one kind of property, in creation order. The manager
// advances lanes a block at a time and compacts them when entries end.
class TweenLaneBase {
public:
    TweenLaneBase() = default;
    TweenLaneBase(const TweenLaneBase&) = delete;
    TweenLaneBase& operator=(const TweenLaneBase&) = delete;
    virtual ~TweenLaneBase() = default;

    TweenClock& Clock() { return _clock; }
    const TweenClock& Clock() const { return _clock; }

    // Advances the entries that exist now by dt and writes their targets. Entries added meanwhile
    // (by a setter's listeners) wait for the next call. progress and eased hold TWEEN_BLOCK floats.
    virtual void Advance(float dt, float* progress, float* eased) = 0;
    // Takes the start values of entry i from its target; false when the target is gone.
    virtual bool CaptureAt(size_t i) = 0;
    // Writes entry i at linear progress u; false when the target is gone.
    virtual bool ApplyAt(size_t i, float u) = 0;
    // Room for `capacity` entries, so that adding up to that many allocates nothing.
    virtual void Reserve(size_t capacity) = 0;
    // Compaction (see TweenClock).
    virtual void Move(size_t from, size_t to) = 0;
    virtual void Truncate(size_t size) = 0;

protected:
    TweenClock _clock;
};

// A lane whose entries carry a payload with a weak `target` and Capture / Write overloads
// (TweenKinds.h). Compiled once, in TweenKinds.cpp.
template <class Payload>
class TweenLane final : public TweenLaneBase {
public:
    using Target = std::remove_pointer_t<decltype(std::declval<const Payload&>().target.Get())>;

    size_t Add(uint32_t slot, float duration, const Payload& payload) {
        const size_t i = _clock.Add(slot, duration, DEFAULT_EASE);
        if (i >= _payload.size()) _payload.resize(_clock.Capacity());
        _payload[i] = payload;
        return i;
    }
    Payload& At(size_t i) { return _payload[i]; }

    void Advance(float dt, float* progress, float* eased) override;
    bool CaptureAt(size_t i) override { return Capture(_payload[i]); }
    bool ApplyAt(size_t i, float u) override {
        Target* target = _payload[i].target.Get();
        if (target == nullptr) return false;
        Write(_payload[i], *target, u, EaseValue(_clock.EaseOf(i), u));
        return true;
    }
    void Reserve(size_t capacity) override {
        _clock.Reserve(capacity);
        if (_payload.size() < _clock.Capacity()) _payload.resize(_clock.Capacity());
    }
    void Move(size_t from, size_t to) override {
        _clock.Move(from, to);
        _payload[to] = std::move(_payload[from]);
    }
    void Truncate(size_t size) override { _clock.Truncate(size); }

private:
    // Transform writes only mark the engine's caches; a property's setter may run listeners.
    static constexpr bool WRITES_RUN_NO_CODE = std::is_same_v<Target, Transform>;

    std::vector<Payload> _payload;
};

template <class Payload>
void TweenLane<Payload>::Advance(float dt, float* progress, float* eased) {
    const size_t count = _clock.Size();
    _clock.SetAdvanced(count);
    uint32_t finished = 0;
    Target* targets[TWEEN_BLOCK];
    for (size_t begin = 0; begin < count; begin += TWEEN_BLOCK) {
        const size_t n = std::min(TWEEN_BLOCK, count - begin);
        finished += _clock.Progress(begin, n, dt, progress);
        _clock.EaseBlock(begin, n, progress, eased);
        // Writing a transform runs no code that could end or start tweens, so a block too short to
        // ask for its targets' memory ahead resolves and writes each entry in one go.
        if (WRITES_RUN_NO_CODE && n <= PREFETCH_DISTANCE) {
            for (size_t j = 0; j < n; ++j) {
                const size_t i = begin + j;
                if (_clock.State(i) != LaneState::Running) continue;
                Target* target = _payload[i].target.Get();
                if (target == nullptr) {
                    _clock.MarkLost(i);
                } else {
                    Write(_payload[i], *target, progress[j], eased[j]);
                }
            }
            continue;
        }
        // Resolve the block's targets first, so the writes below can ask for their memory ahead.
        for (size_t j = 0; j < n; ++j) {
            const size_t i = begin + j;
            Target* target = nullptr;
            if (_clock.State(i) == LaneState::Running) {
                target = _payload[i].target.Get();
                if (target == nullptr) _clock.MarkLost(i);
            }
            targets[j] = target;
        }
        // A block shorter than the distance is written at once: asking ahead would cost more than
        // the wait it saves.
        if (n > PREFETCH_DISTANCE) {
            for (size_t j = 0; j < PREFETCH_DISTANCE; ++j)
                if (targets[j] != nullptr) Prefetch(*targets[j]);
        }
        // Targets are not freed during a frame; the state is read again because a setter may have
        // killed a later entry meanwhile.
        for (size_t j = 0; j < n; ++j) {
            if (j + PREFETCH_DISTANCE < n && targets[j + PREFETCH_DISTANCE] != nullptr)
                Prefetch(*targets[j + PREFETCH_DISTANCE]);
            const size_t i = begin + j;
            if (targets[j] != nullptr && _clock.State(i) == LaneState::Running)
                Write(_payload[i], *targets[j], progress[j], eased[j]);
        }
    }
    if (finished > 0) _clock.SetNeedsScan();
}

extern template class TweenLane<PositionTween>;
extern template class TweenLane<ScaleTween>;
extern template class TweenLane<RotationTween>;
extern template class TweenLane<PropertyTween>;

} // namespace platform
