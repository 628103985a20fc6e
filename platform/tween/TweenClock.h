#pragma once
#include "platform/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace platform {

// What a tween in a lane is doing.
enum class LaneState : uint8_t {
    Running,
    Parked, // waits in a sequence for its turn; its clock stands still at the start
    Dead,   // killed; dropped at the next scan
    Lost,   // its target is gone; ends silently at the next scan
};

// The timing columns of one lane of tweens, one entry per tween, in creation order. Progress of a
// block of entries is one tight loop over plain arrays. Killed and parked entries hold an elapsed
// time of minus infinity, so that loop needs no test for them: their progress stays at 0.
// The columns are kept at their capacity and entries [0, Size()) are in use, so adding an entry is a
// few stores.
class TweenClock {
public:
    size_t Size() const { return _count; }
    size_t Capacity() const { return _elapsed.size(); }
    void Reserve(size_t capacity);
    // Appends an entry (growing when full); returns its position.
    size_t Add(uint32_t slot, float duration, Ease ease) {
        if (_count == Capacity()) Grow();
        const size_t i = _count++;
        _elapsed[i] = 0.0f;
        // A zero duration has an infinite inverse; the progress clamp turns the products into 1.
        _invDuration[i] = duration > 0.0f ? 1.0f / duration : std::numeric_limits<float>::infinity();
        _meta[i] = {duration, slot, ease, LaneState::Running};
        CountEase(ease, 1);
        return i;
    }

    // Adds dt to the elapsed time of entries [begin, begin + count) and writes their linear progress,
    // clamped to [0, 1], to progress[0, count). Returns how many reached 1.
    uint32_t Progress(size_t begin, size_t count, float dt, float* progress);
    // The eased progress of the same entries.
    void EaseBlock(size_t begin, size_t count, const float* progress, float* eased);

    LaneState State(size_t i) const { return _meta[i].state; }
    uint32_t Slot(size_t i) const { return _meta[i].slot; }
    Ease EaseOf(size_t i) const { return _meta[i].ease; }
    float Duration(size_t i) const { return _meta[i].duration; }
    float Elapsed(size_t i) const { return _elapsed[i]; }
    // Linear progress in [0, 1] as Progress computes it.
    float ProgressOf(size_t i) const { return ProgressAt(_elapsed[i], _invDuration[i]); }
    bool IsFinished(size_t i) const { return State(i) == LaneState::Running && ProgressOf(i) >= 1.0f; }

    void SetEase(size_t i, Ease ease);
    // Running from the given elapsed time.
    void Run(size_t i, float elapsed);
    void Park(size_t i);
    void Kill(size_t i);
    void MarkLost(size_t i);

    // Entries [0, n) took part in the last Advance; only those can have finished in it.
    void SetAdvanced(size_t n) { _advanced = n; }
    size_t Advanced() const { return _advanced; }

    // Set when an entry finished, was killed or lost its target; cleared by the scan.
    bool NeedsScan() const { return _needsScan; }
    void SetNeedsScan() { _needsScan = true; }
    void ClearNeedsScan() { _needsScan = false; }
    // The scan starts at the lowest entry that finished, or was killed, lost, parked or run again
    // since the last scan: those below it are kept where they are. Short pop-ups and effects end
    // behind tweens that live long, so most of a lane is passed over.
    size_t TakeScanStart() {
        const size_t start = std::min(_scanStart, _count);
        _scanStart = NO_CHANGE;
        return start;
    }

    // Compaction: entry `from` moves down to `to` (to < from), then the tail is cut at `size`.
    void Move(size_t from, size_t to) {
        _elapsed[to] = _elapsed[from];
        _invDuration[to] = _invDuration[from];
        _meta[to] = _meta[from];
    }
    void Truncate(size_t size);
    // An entry that the compaction drops.
    void Forget(size_t i) { CountEase(_meta[i].ease, -1); }

private:
    // Frame times are floats: sixty frames of 1/60 s add up to a hair under one second. A tween
    // within this much time of its end has ended, as a wait does (Time::EPSILON), so timelines of
    // tweens and waits land on the same frame.
    static constexpr float END_TOLERANCE = 1e-5f;

    // min before max: a NaN (0 elapsed × infinite inverse of a zero duration) counts as finished.
    static float ClampProgress(float x) {
        x = x < 1.0f ? x : 1.0f;
        return x > 0.0f ? x : 0.0f;
    }
    static float ProgressAt(float elapsed, float inverseDuration) {
        const float u = ClampProgress(elapsed * inverseDuration);
        return (1.0f - u) <= END_TOLERANCE * inverseDuration ? 1.0f : u;
    }

    // The columns the per-frame loops do not read.
    struct Meta {
        float duration;
        uint32_t slot;
        Ease ease;
        LaneState state;
    };

    static constexpr size_t NO_CHANGE = std::numeric_limits<size_t>::max();
    void NoteChange(size_t i) { _scanStart = std::min(_scanStart, i); }
    void Grow();
    void CountEase(Ease ease, int delta) {
        uint32_t& n = _easeCounts[static_cast<size_t>(ease)];
        const uint32_t bit = 1u << static_cast<uint32_t>(ease);
        if (delta > 0) {
            if (n++ == 0) _easesUsed |= bit;
        } else if (--n == 0) {
            _easesUsed &= ~bit;
        }
    }

    std::vector<float> _elapsed;
    std::vector<float> _invDuration;
    std::vector<Meta> _meta;
    size_t _count = 0;
    // How many entries use each easing, so a lane with one easing (the usual case) eases in one loop.
    std::array<uint32_t, EASE_COUNT> _easeCounts{};
    uint32_t _easesUsed = 0; // bit e: some entry uses easing e
    static_assert(EASE_COUNT <= 32);
    size_t _advanced = 0;
    size_t _scanStart = NO_CHANGE;
    bool _needsScan = false;
};

} // namespace platform
