#include "platform/sequence/SequenceRunner.h"

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <fmt/format.h>

namespace platform {

SequenceRunner::SequenceRunner(World& world) : _world(world) {
    _entries.reserve(64);
}

SequenceRunner::~SequenceRunner() {
    // The world has stopped every owner's sequences by now; free whatever a last hook started.
    for (Entry& entry : _entries) {
        if (!entry.frame) continue;
        Handle frame = entry.frame;
        entry.frame = nullptr;
        frame.destroy();
    }
}

SequenceHandle SequenceRunner::Start(Component& owner, TimedSequence sequence) {
    if (!sequence.IsSet()) return {};
    BAKELINE_ASSERT(&owner.GetWorld() == &_world, "sequence started on a component of another world");
    GameObject& object = owner.GetGameObject();
    if (!object.ActiveInHierarchy()) {
        _world.GetLog().Warning(
            fmt::format("sequence not started: its owner's object \"{}\" is inactive", object.name));
        return {};
    }
    Compact();

    const Time& time = _world.GetTime();
    Entry entry;
    entry.frame = sequence.Release();
    entry.owner = Ref<Component>(owner);
    entry.id = _nextId++;
    entry.base = time.time;
    entry.due = time.time;
    entry.readyFrame = time.frameCount + 1;
    entry.running = true;
    const size_t slot = _entries.size();
    entry.frame.promise()._runner = this;
    entry.frame.promise()._slot = slot;
    _entries.push_back(entry);
    ++_runningCount;
    ++owner.sequenceCount;

    const SequenceHandle handle(this, entry.id);
    Resume(slot);
    return handle;
}

void SequenceRunner::Stop(SequenceHandle handle) {
    const size_t slot = FindSlot(handle);
    if (slot < _entries.size()) Kill(slot);
}

bool SequenceHandle::IsAlive() const {
    return _runner != nullptr && _runner->IsRunning(*this);
}

bool SequenceRunner::IsRunning(SequenceHandle handle) const {
    const size_t slot = FindSlot(handle);
    return slot < _entries.size() && _entries[slot].running;
}

void SequenceRunner::StopOwnedBy(Component& owner) {
    const Ref<Component> key(owner);
    // Frames freed here may run destructors that start sequences: the size is read every time.
    for (size_t slot = 0; slot < _entries.size(); ++slot) {
        if (_entries[slot].running && _entries[slot].owner.SameAs(key)) Kill(slot);
    }
}

void SequenceRunner::Tick() {
    BAKELINE_ASSERT(!_ticking, "sequence tick re-entered");
    if (_entries.empty()) return;
    const Time& time = _world.GetTime();
    const uint64_t frame = time.frameCount;

    struct TickScope {
        SequenceRunner& runner;
        explicit TickScope(SequenceRunner& r) : runner(r) { runner._ticking = true; }
        ~TickScope() {
            runner._ticking = false;
            runner.Compact();
        }
        TickScope(const TickScope&) = delete;
        TickScope& operator=(const TickScope&) = delete;
    } scope(*this);

    // Sequences started by the steps below are suspended on this frame, so they are not due.
    const size_t count = _entries.size();
    for (size_t slot = 0; slot < count; ++slot) {
        Entry& entry = _entries[slot];
        if (!entry.running || entry.readyFrame > frame || !time.IsDue(entry.due)) continue;
        if (!entry.owner) {
            Kill(slot); // the owner went without the world telling us
            continue;
        }
        entry.base = entry.countFromResume ? time.time : entry.due;
        Resume(slot);
    }
}

void SequenceRunner::OnWait(size_t slot, double seconds) {
    Entry& entry = _entries[slot];
    if (!entry.running) return; // stopped during this step; freed once the step returns
    const Time& time = _world.GetTime();
    entry.countFromResume = !(seconds > 0.0); // also NaN
    entry.due = entry.countFromResume ? entry.base : entry.base + seconds;
    entry.readyFrame = time.frameCount + 1;
}

void SequenceRunner::Resume(size_t slot) {
    Handle frame = _entries[slot].frame; // not const: the older library's resume() is not const
    _entries[slot].executing = true;
    ++_busyDepth;
    frame.resume();
    --_busyDepth;
    // The step may have started sequences and so moved the entries: look this one up again.
    Entry& entry = _entries[slot];
    entry.executing = false;
    if (frame.done() && entry.running) Retire(entry);
    if (!entry.running) DestroyFrame(slot);
}

void SequenceRunner::Retire(Entry& entry) {
    entry.running = false;
    --_runningCount;
    ++_endedCount;
    if (Component* owner = entry.owner.Get()) --owner->sequenceCount;
}

void SequenceRunner::Kill(size_t slot) {
    Entry& entry = _entries[slot];
    if (!entry.running) return;
    Retire(entry);
    if (!entry.executing) DestroyFrame(slot);
}

void SequenceRunner::DestroyFrame(size_t slot) {
    Entry& entry = _entries[slot];
    Handle frame = entry.frame;
    if (!frame) return;
    entry.frame = nullptr;
    const std::exception_ptr error = frame.promise()._error;
    // The frame's locals are destroyed here and may call back into the runner; nothing of the
    // entry is used after this, and the entries must not move meanwhile.
    ++_busyDepth;
    frame.destroy();
    --_busyDepth;
    if (error) std::rethrow_exception(error);
}

void SequenceRunner::Compact() {
    if (_endedCount == 0 || _ticking || _busyDepth > 0) return;
    auto ended = [](const Entry& e) { return !e.running && !e.frame; };
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), ended), _entries.end());
    for (size_t slot = 0; slot < _entries.size(); ++slot)
        _entries[slot].frame.promise()._slot = slot;
    _endedCount = 0;
}

size_t SequenceRunner::FindSlot(SequenceHandle handle) const {
    if (!handle.IsSet()) return _entries.size();
    auto it = std::lower_bound(_entries.begin(), _entries.end(), handle._id,
                               [](const Entry& e, uint64_t id) { return e.id < id; });
    if (it == _entries.end() || it->id != handle._id) return _entries.size();
    return static_cast<size_t>(it - _entries.begin());
}

SequenceHandle StartSequence(Component& owner, TimedSequence sequence) {
    return owner.GetWorld().Sequences().Start(owner, std::move(sequence));
}

} // namespace platform
