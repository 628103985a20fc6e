#pragma once
#include "platform/scene/Ref.h"
#include "platform/sequence/SequenceHandle.h"
#include "platform/sequence/TimedSequence.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Component;
class World;

// Runs the timed sequences of one world. Each sequence belongs to an owner component and stops
// when the owner's object is destroyed or deactivated (not when the component is disabled).
//
// Timing: a wait resumes on the first frame whose world time is at or after its due time, in
// frame phase 5, and never twice in one frame. A wait is counted from the due time of the wait
// before it, so a chain of waits keeps to its schedule whatever the frame rate; the first wait
// counts from the time of the frame the sequence reached it, and a wait after Wait(0) from the
// frame that Wait(0) resumed on. Due times are compared with the tolerance of Time::IsDue, so
// the rounding of single-precision frame deltas never costs a frame (0.3 s at 0.1 s a frame ends
// on frame 3). Due sequences resume in the order they were started.
class SequenceRunner {
public:
    explicit SequenceRunner(World& world);
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Runs the sequence at once up to its first wait (or its end) and keeps it running on the
    // owner. An empty sequence, or an owner whose object is inactive, starts nothing (the latter
    // with a warning) and gives an empty handle.
    SequenceHandle Start(Component& owner, TimedSequence sequence);
    // Stops the sequence; a handle that is empty, ended or stopped already is ignored. A sequence
    // that stops itself (directly or by deactivating its owner) runs on to its next wait first.
    void Stop(SequenceHandle handle);
    bool IsRunning(SequenceHandle handle) const;
    // Stops every sequence owned by the component (its object was destroyed or deactivated).
    void StopOwnedBy(Component& owner);
    size_t RunningCount() const { return _runningCount; }

    // Resumes the sequences whose wait is due (frame phase 5).
    void Tick();

private:
    friend class TimedSequence::WaitAwaiter;
    using Handle = TimedSequence::Handle;

    struct Entry {
        Handle frame = nullptr;
        Ref<Component> owner;
        uint64_t id = 0;
        double base = 0.0; // the time the next wait counts from
        double due = 0.0;
        uint64_t readyFrame = 0;      // the first frame it may resume on
        bool countFromResume = false; // the pending wait was Wait(0)
        bool running = false;
        bool executing = false; // inside resume(): the frame must not be destroyed yet
    };

    void OnWait(size_t slot, double seconds);
    void Resume(size_t slot);
    void Retire(Entry& entry);
    void Kill(size_t slot);
    void DestroyFrame(size_t slot);
    void Compact();
    // The slot of the handle's entry, or the entry count when it has none.
    size_t FindSlot(SequenceHandle handle) const;

    World& _world;
    // In start order; ids grow along the vector, so a handle is found by binary search. Ended
    // entries are removed at the end of a tick or at the next start, when nothing is busy.
    std::vector<Entry> _entries;
    uint64_t _nextId = 1;
    size_t _runningCount = 0;
    size_t _endedCount = 0;
    int _busyDepth = 0; // steps running or frames being freed: the entries must stay in place
    bool _ticking = false;
};

// Starts a sequence on its owner's world.
SequenceHandle StartSequence(Component& owner, TimedSequence sequence);

} // namespace platform
