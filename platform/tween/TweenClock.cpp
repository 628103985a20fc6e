/*
 * Keeps the timing columns of a lane and the notes its scan relies on. Each frame Progress
 * advances a block and EaseBlock eases the result. Changes of state go through NoteChange, so that
 * the next scan starts low enough to meet them.
 */
#include "platform/tween/TweenClock.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace platform {
namespace {
constexpr float NEVER = -std::numeric_limits<float>::infinity();
} // namespace

void TweenClock::Reserve(size_t capacity) {
    if (capacity <= Capacity()) return;
    _elapsed.resize(capacity);
    _invDuration.resize(capacity);
    _meta.resize(capacity);
}

uint32_t TweenClock::Progress(size_t begin, size_t count, float dt, float* progress) {
    float* elapsed = _elapsed.data() + begin;
    const float* inv = _invDuration.data() + begin;
    uint32_t finished = 0;
    for (size_t i = 0; i < count; ++i) {
        const float t = elapsed[i] + dt;
        elapsed[i] = t;
        const float u = ProgressAt(t, inv[i]);
        progress[i] = u;
        finished += u >= 1.0f ? 1u : 0u;
    }
    if (finished > 0) {
        // The count proves that a finished entry exists, so this search needs no bound.
        size_t first = 0;
        while (!(progress[first] >= 1.0f))
            ++first;
        NoteChange(begin + first);
    }
    return finished;
}

void TweenClock::EaseBlock(size_t begin, size_t count, const float* progress, float* eased) {
    // One bit set; std::has_single_bit counts the bits, a library call on the baseline x86 target.
    if (_easesUsed != 0 && (_easesUsed & (_easesUsed - 1)) == 0) {
        EaseBatch(static_cast<Ease>(std::countr_zero(_easesUsed)), progress, eased, count);
        return;
    }
    const Meta* meta = _meta.data() + begin;
    for (size_t i = 0; i < count; ++i)
        eased[i] = EaseValue(meta[i].ease, progress[i]);
}

void TweenClock::SetEase(size_t i, Ease ease) {
    // The old easing must be uncounted before it is overwritten, or the counts drift from the
    // entries.
    CountEase(_meta[i].ease, -1);
    _meta[i].ease = ease;
    CountEase(ease, 1);
}

void TweenClock::Run(size_t i, float elapsed) {
    NoteChange(i);
    _meta[i].state = LaneState::Running;
    _elapsed[i] = elapsed;
}

void TweenClock::Park(size_t i) {
    NoteChange(i);
    _meta[i].state = LaneState::Parked;
    // Minus infinity plus any finite dt stays as it is, so the clock stands still until Run sets a
    // time.
    _elapsed[i] = NEVER;
}

void TweenClock::Kill(size_t i) {
    NoteChange(i);
    _meta[i].state = LaneState::Dead;
    _elapsed[i] = NEVER;
    _needsScan = true;
}

void TweenClock::MarkLost(size_t i) {
    NoteChange(i);
    _meta[i].state = LaneState::Lost;
    _needsScan = true;
}

// Does not touch the easing counts: dropped entries must have gone through Forget first.
void TweenClock::Truncate(size_t size) {
    _count = size;
    _advanced = 0;
}

void TweenClock::Grow() {
    Reserve(std::max<size_t>(16, 2 * Capacity()));
}

} // namespace platform
