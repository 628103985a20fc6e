/*
 * Starts tweens and sequences, plays them frame by frame and ends them. A tween is a pool slot
 * that points at an entry in one lane: the pool holds its callback and sequence links, the lane
 * its timing and values. Handles carry an index and a generation, so the handle of an ended tween
 * no longer finds a slot. Tick advances the lanes, runs the value setters, drops ended entries and
 * then runs the completion callbacks, after which a sequence moves on to its next part. Setters
 * and callbacks may end tweens themselves, so slots are looked up by generation again after such
 * code has run.
 */
#include "platform/tween/TweenManager.h"

#include "platform/core/SameBits.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {
namespace {

constexpr size_t INITIAL_CAPACITY = 256;

float SafeDuration(float duration) {
    return duration > 0.0f ? duration : 0.0f; // NaN fails the test too
}

} // namespace

// The array is indexed by a slot's lane id, so its order has to agree with the ids VALUE,
// POSITION, SCALE, ROTATION and PROPERTY.
TweenManager::TweenManager(World&) : _lanes{&_value, &_position, &_scale, &_rotation, &_property} {
    Grow(INITIAL_CAPACITY);
}

TweenManager::~TweenManager() = default;

// Everything sized by the number of live tweens grows together with the pool, so nothing allocates
// until that number reaches a new high.
void TweenManager::Grow(size_t capacity) {
    _pool.Reserve(capacity);
    for (TweenLaneBase* lane : _lanes)
        lane->Reserve(capacity);
    _finished.reserve(capacity);
    _newSequences.reserve(capacity);
}

// ---------------------------------------------------------------- starting

template <class Payload, class Target>
Tween TweenManager::Start(TweenLane<Payload>& lane, Lane id, Payload& payload, Target& target,
                          float duration) {
    // The start values go into the caller's payload first, because the lane stores a copy of it.
    Capture(payload, target);
    const uint32_t index = AcquireSlot(TweenSlotKind::Tween);
    TweenPool::Slot& slot = _pool.At(index);
    slot.lane = id;
    slot.lanePos = static_cast<uint32_t>(lane.Add(index, SafeDuration(duration), payload));
    return Tween(this, index, slot.generation);
}

Tween TweenManager::StartPosition(Transform& target, PositionMode mode, const Vec3& to, float duration,
                                  int axis, float power, int jumps, bool snapping) {
    PositionTween p;
    p.target = Ref<Transform>(target);
    p.mode = mode;
    p.to = to;
    p.axis = static_cast<uint8_t>(axis);
    p.power = power;
    // The count is stored in a byte: 0 or a negative count becomes 1, and 300 becomes 255 instead
    // of wrapping to 44.
    p.jumps = static_cast<uint8_t>(std::clamp(jumps, 1, 255));
    p.snapping = snapping;
    return Start(_position, POSITION, p, target, duration);
}

Tween TweenManager::StartProperty(Component& target, const FloatProperty& property, float to,
                                  float duration) {
    PropertyTween p;
    p.target = Ref<Component>(target);
    // The tween keeps the address, so the property has to outlive it.
    p.property = &property;
    p.to = to;
    return Start(_property, PROPERTY, p, target, duration);
}

Tween TweenManager::Move(Transform& target, const Vec3& position, float duration) {
    return StartPosition(target, PositionMode::World, position, duration);
}
Tween TweenManager::LocalMove(Transform& target, const Vec3& position, float duration) {
    return StartPosition(target, PositionMode::Local, position, duration);
}
Tween TweenManager::MoveX(Transform& target, float x, float duration) {
    return StartPosition(target, PositionMode::WorldAxis, Vec3(x, 0, 0), duration, 0);
}
Tween TweenManager::MoveY(Transform& target, float y, float duration) {
    // One-axis moves carry their end in x whatever the axis; the last argument, 1 here, selects y.
    return StartPosition(target, PositionMode::WorldAxis, Vec3(y, 0, 0), duration, 1);
}
Tween TweenManager::MoveZ(Transform& target, float z, float duration) {
    return StartPosition(target, PositionMode::WorldAxis, Vec3(z, 0, 0), duration, 2);
}
Tween TweenManager::LocalMoveX(Transform& target, float x, float duration) {
    return StartPosition(target, PositionMode::LocalAxis, Vec3(x, 0, 0), duration, 0);
}
Tween TweenManager::LocalMoveY(Transform& target, float y, float duration) {
    return StartPosition(target, PositionMode::LocalAxis, Vec3(y, 0, 0), duration, 1);
}
Tween TweenManager::LocalMoveZ(Transform& target, float z, float duration) {
    return StartPosition(target, PositionMode::LocalAxis, Vec3(z, 0, 0), duration, 2);
}

Tween TweenManager::Jump(Transform& target, const Vec3& end, float power, int jumps, float duration,
                         bool snapping) {
    return StartPosition(target, PositionMode::WorldJump, end, duration, 0, power, jumps, snapping);
}

Tween TweenManager::LocalJump(Transform& target, const Vec3& end, float power, int jumps, float duration,
                              bool snapping) {
    return StartPosition(target, PositionMode::LocalJump, end, duration, 0, power, jumps, snapping);
}

Tween TweenManager::Scale(Transform& target, const Vec3& scale, float duration) {
    ScaleTween s;
    s.target = Ref<Transform>(target);
    s.to = scale;
    return Start(_scale, SCALE, s, target, duration);
}

Tween TweenManager::PunchScale(Transform& target, const Vec3& amplitude, float duration, int vibrato,
                               float elasticity) {
    ScaleTween s;
    s.target = Ref<Transform>(target);
    s.to = amplitude;
    s.mode = ScaleMode::Punch;
    // A negative vibrato counts as 0. The shape is worked out once here, so the per-frame write
    // has less to compute.
    s.punch = MakePunchShape(static_cast<float>(std::max(vibrato, 0)), elasticity);
    return Start(_scale, SCALE, s, target, duration);
}

Tween TweenManager::Rotate(Transform& target, const Vec3& eulerDegrees, float duration) {
    RotationTween r;
    r.target = Ref<Transform>(target);
    r.to = RotationOf(eulerDegrees);
    return Start(_rotation, ROTATION, r, target, duration);
}

Tween TweenManager::LocalRotate(Transform& target, const Vec3& eulerDegrees, float duration) {
    RotationTween r;
    r.target = Ref<Transform>(target);
    r.to = RotationOf(eulerDegrees);
    r.local = true;
    return Start(_rotation, ROTATION, r, target, duration);
}

// Effects start their rotations again and again toward the same few angles: the last conversion is
// kept, and angles of the same bits give the same rotation.
const Quat& TweenManager::RotationOf(const Vec3& eulerDegrees) {
    // The returned reference points into the one-entry cache, and a call with other angles
    // overwrites it. Callers therefore copy the rotation into their payload at once.
    if (!_lastEuler.valid || !SameBits(_lastEuler.degrees, eulerDegrees)) {
        _lastEuler.degrees = eulerDegrees;
        _lastEuler.rotation = math::FromEuler(eulerDegrees);
        _lastEuler.valid = true;
    }
    return _lastEuler.rotation;
}

// A value tween has no target to capture from or to lose: its start is given here, and its current
// value is read through ValueOf or handed to a setter.
Tween TweenManager::Float(float from, float to, float duration) {
    const uint32_t index = AcquireSlot(TweenSlotKind::Tween);
    TweenPool::Slot& slot = _pool.At(index);
    slot.lane = VALUE;
    slot.lanePos = static_cast<uint32_t>(_value.Add(index, from, to, SafeDuration(duration), DEFAULT_EASE));
    return Tween(this, index, slot.generation);
}

TweenSequence TweenManager::CreateSequence() {
    const uint32_t index = AcquireSlot(TweenSlotKind::Sequence);
    // Remembered until the next Tick, which ends the sequence if nothing has been appended by
    // then. Without this an empty sequence would never finish, since a sequence moves on when a
    // part ends.
    _newSequences.push_back({index, _pool.At(index).generation});
    return TweenSequence(this, index, _pool.At(index).generation);
}

// ---------------------------------------------------------------- pool

uint32_t TweenManager::AcquireSlot(TweenSlotKind kind) {
    // This may grow the pool, so callers take their Slot reference after the call and not before
    // it.
    if (_pool.Full()) Grow(2 * _pool.Capacity());
    return _pool.Acquire(kind);
}

// The callback is moved out and the slot released before it runs. The callback thus sees its own
// tween as ended, and may start tweens that reuse the slot.
void TweenManager::RunAndRelease(uint32_t index) {
    TweenCallback callback = std::move(_pool.CallbackOf(index));
    _pool.Release(index);
    if (callback) callback();
}

// ---------------------------------------------------------------- handle operations

void TweenManager::Kill(uint32_t index, uint32_t generation, bool complete) {
    const TweenPool::Slot* slot = _pool.Find(index, generation);
    if (slot == nullptr) return;
    if (slot->kind == TweenSlotKind::Sequence) {
        if (complete) {
            CompleteSequence(index);
        } else {
            KillSequence(index);
        }
        return;
    }
    // A part cannot be ended alone: killing it kills or completes the whole sequence it belongs
    // to. Index 0 means no parent, which is why slot 0 is never handed to a tween.
    const uint32_t parent = _pool.LinksOf(index).parent;
    if (parent != 0) {
        Kill(parent, _pool.At(parent).generation, complete);
        return;
    }
    KillTween(index, complete);
}

void TweenManager::KillTween(uint32_t index, bool complete) {
    const uint32_t generation = _pool.At(index).generation;
    TweenLaneBase& lane = LaneOf(index);
    // Completing writes the end value first. If the target is gone nothing is written, and the
    // tween ends without its callback, like a plain kill.
    const bool reached = complete && lane.ApplyAt(_pool.At(index).lanePos, 1.0f);
    if (!IsAlive(index, generation)) return; // a setter ended it meanwhile
    // The entry stays in its lane as a dead one until Scan drops it, so the positions of the other
    // entries do not shift here.
    lane.Clock().Kill(_pool.At(index).lanePos);
    if (reached) {
        RunAndRelease(index);
    } else {
        _pool.Release(index);
    }
}

void TweenManager::SetEase(uint32_t index, uint32_t generation, Ease ease) {
    const TweenPool::Slot* slot = _pool.Find(index, generation);
    if (slot == nullptr || slot->kind != TweenSlotKind::Tween) return;
    LaneOf(index).Clock().SetEase(slot->lanePos, ease);
}

void TweenManager::SetCallback(uint32_t index, uint32_t generation, TweenCallback&& callback) {
    // Tweens and sequences both take a callback, so the kind is not checked as it is for the
    // setter and the snapping.
    if (IsAlive(index, generation)) _pool.CallbackOf(index) = std::move(callback);
}

void TweenManager::SetSetter(uint32_t index, uint32_t generation, TweenSetter setter) {
    const TweenPool::Slot* slot = _pool.Find(index, generation);
    if (slot == nullptr || slot->kind != TweenSlotKind::Tween || slot->lane != VALUE) return;
    _value.SetSetter(slot->lanePos, std::move(setter));
}

void TweenManager::SetSnapping(uint32_t index, uint32_t generation, bool snapping) {
    const TweenPool::Slot* slot = _pool.Find(index, generation);
    if (slot == nullptr || slot->kind != TweenSlotKind::Tween || slot->lane != POSITION) return;
    _position.At(slot->lanePos).snapping = snapping;
}

float TweenManager::DurationOf(uint32_t index, uint32_t generation) const {
    if (!IsAlive(index, generation)) return 0.0f;
    const TweenPool::Slot& slot = _pool.At(index);
    // A sequence's duration is the sum Append has built up, and it still counts parts that have
    // already ended.
    if (slot.kind == TweenSlotKind::Sequence) return _pool.LinksOf(index).duration;
    return _lanes[slot.lane]->Clock().Duration(slot.lanePos);
}

float TweenManager::ValueOf(uint32_t index, uint32_t generation) const {
    if (!IsAlive(index, generation)) return 0.0f;
    const TweenPool::Slot& slot = _pool.At(index);
    if (slot.kind != TweenSlotKind::Tween || slot.lane != VALUE) return 0.0f;
    return _value.Value(slot.lanePos);
}

void TweenManager::KillAll(bool complete) {
    // Only what exists now: callbacks may start new tweens.
    const uint64_t before = _pool.NextSerial();
    for (uint32_t i = 1; i < _pool.Size(); ++i) {
        const TweenPool::Slot& slot = _pool.At(i);
        // Parts are skipped because their sequence ends them. The serial test also covers reuse: a
        // tween that a callback starts in a slot further on has a serial of at least `before`, so
        // it survives the loop.
        if (slot.kind == TweenSlotKind::Free || slot.serial >= before || _pool.LinksOf(i).parent != 0)
            continue;
        Kill(i, slot.generation, complete);
    }
}

// ---------------------------------------------------------------- tick

void TweenManager::Tick(float deltaTime) {
    // A NaN, infinite or negative step counts as 0. The rest of the Tick still runs, so ended
    // entries are dropped and callbacks are called on such a frame too.
    const float dt = std::isfinite(deltaTime) && deltaTime > 0.0f ? deltaTime : 0.0f;
    EndEmptySequences();
    // Most frames run tweens in one lane or two; an empty lane has nothing to advance.
    for (TweenLaneBase* lane : _lanes)
        if (lane->Clock().Size() > 0) lane->Advance(dt, _progress.data(), _eased.data());
    // Setters run between advancing and compacting, so the lane positions stored in the slots hold
    // while they start or kill tweens.
    _value.RunSetters();
    for (TweenLaneBase* lane : _lanes)
        if (lane->Clock().NeedsScan()) Scan(*lane);
    // Callbacks come last, when the lanes are compacted and the slots agree with them again.
    RunCallbacks();
}

void TweenManager::EndEmptySequences() {
    for (const Pending& p : _newSequences) {
        TweenPool::Slot* slot = _pool.Find(p.index, p.generation);
        // `last` stays set after a part has ended, so 0 means that no part was ever appended. The
        // callback is queued with sequence 0, so RunCallbacks has nothing to advance after it.
        if (slot == nullptr || _pool.LinksOf(p.index).last != 0) continue;
        _finished.emplace_back(slot->serial, std::move(_pool.CallbackOf(p.index)), 0u, 0u, 0.0f);
        _pool.Release(p.index);
    }
    _newSequences.clear();
}

// Drops what ended from a lane, keeping the order of the rest.
void TweenManager::Scan(TweenLaneBase& lane) {
    TweenClock& clock = lane.Clock();
    clock.ClearNeedsScan();
    const size_t count = clock.Size();
    const size_t advanced = clock.Advanced();
    // Entries before the scan start stay where they are. With entries A, B, C, where B is dead and
    // the start is 1, B is skipped and C moves from 2 to 1, leaving a size of 2.
    const size_t start = clock.TakeScanStart();
    size_t kept = start;
    for (size_t i = start; i < count; ++i) {
        const LaneState state = clock.State(i);
        if (state == LaneState::Dead) {
            clock.Forget(i);
            continue;
        }
        if (state == LaneState::Lost) {
            clock.Forget(i);
            EndLost(clock.Slot(i));
            continue;
        }
        // Entries from `advanced` on were added while the lane was advancing and have not been
        // played yet, so they are not tested for their end.
        if (i < advanced && clock.IsFinished(i)) {
            clock.Forget(i);
            EndFinished(clock.Slot(i), clock.Elapsed(i) - clock.Duration(i));
            continue;
        }
        if (kept != i) {
            lane.Move(i, kept);
            // The slot has to follow its entry at once: a lost part further on in this loop may
            // kill its whole sequence, which finds the other parts through lanePos.
            _pool.At(clock.Slot(kept)).lanePos = static_cast<uint32_t>(kept);
        }
        ++kept;
    }
    lane.Truncate(kept);
}

void TweenManager::EndFinished(uint32_t index, float leftover) {
    const uint32_t sequence = _pool.LinksOf(index).parent;
    uint32_t sequenceGeneration = 0;
    if (sequence != 0) {
        sequenceGeneration = _pool.At(sequence).generation;
        // The link is read before the release below. The next part does not start here but in
        // RunCallbacks, after this part's own callback.
        _pool.LinksOf(sequence).current = _pool.LinksOf(index).nextSibling;
    }
    // Made in place: the callback moves once, not through a temporary.
    _finished.emplace_back(_pool.At(index).serial, std::move(_pool.CallbackOf(index)), sequence,
                           sequenceGeneration, leftover);
    _pool.Release(index);
}

void TweenManager::EndLost(uint32_t index) {
    const uint32_t sequence = _pool.LinksOf(index).parent;
    if (sequence != 0) {
        KillSequence(sequence); // releases this tween too
    } else {
        _pool.Release(index);
    }
}

void TweenManager::RunCallbacks() {
    if (_finished.empty()) return;
    // Tweens that end in the same Tick are collected lane by lane; sorting by serial makes their
    // callbacks run in creation order across lanes.
    auto bySerial = [](const Finished& a, const Finished& b) { return a.serial < b.serial; };
    if (!std::is_sorted(_finished.begin(), _finished.end(), bySerial))
        std::sort(_finished.begin(), _finished.end(), bySerial);
    for (size_t i = 0; i < _finished.size(); ++i) {
        Finished& f = _finished[i];
        TweenCallback callback = std::move(f.callback);
        const uint32_t sequence = f.sequence;
        const uint32_t generation = f.sequenceGeneration;
        const float leftover = f.leftover;
        if (callback) callback();
        // The callback may have killed the sequence, and its slot may already serve another, so
        // the generation kept by EndFinished is compared first.
        if (sequence != 0 && IsAlive(sequence, generation)) AdvanceSequence(sequence, leftover);
    }
    _finished.clear();
}

// ---------------------------------------------------------------- sequences

void TweenManager::Append(uint32_t sequence, uint32_t generation, Tween tween) {
    const TweenPool::Slot* seq = _pool.Find(sequence, generation);
    if (seq == nullptr || seq->kind != TweenSlotKind::Sequence) return;
    // An index means something only in its own manager. Sequences, ended tweens and tweens that
    // already have a parent are refused as well.
    if (tween._manager != this) return;
    TweenPool::Slot* part = _pool.Find(tween._index, tween._generation);
    if (part == nullptr || part->kind != TweenSlotKind::Tween || _pool.LinksOf(tween._index).parent != 0)
        return;

    const uint32_t index = tween._index;
    TweenClock& clock = LaneOf(index).Clock();
    TweenPool::Links& s = _pool.LinksOf(sequence);
    _pool.LinksOf(index).parent = sequence;
    if (s.last == 0) {
        // The first part plays at once, from the start values it took when it was made.
        s.current = index;
        clock.Run(part->lanePos, 0.0f);
    } else {
        clock.Park(part->lanePos);
        // Here `last` names a part whose slot has been released, so the new part must not be
        // linked through it. This happens when the last part's callback appends another one.
        if (s.current == 0) {
            s.current = index; // the part before ended in this Tick; its turn follows
        } else {
            _pool.LinksOf(s.last).nextSibling = index;
        }
    }
    s.last = index;
    s.duration += clock.Duration(part->lanePos);
}

// Gives a parked part its turn: it takes its start values now and is written at once.
bool TweenManager::StartPart(uint32_t part, float elapsed) {
    TweenLaneBase& lane = LaneOf(part);
    const size_t pos = _pool.At(part).lanePos;
    // Capturing now, not at creation, lets the part begin where the earlier parts left the target.
    // False means the target is gone, and the caller then kills the sequence.
    if (!lane.CaptureAt(pos)) return false;
    lane.Clock().Run(pos, elapsed);
    return lane.ApplyAt(pos, lane.Clock().ProgressOf(pos));
}

// Starts the current part with the time the one before it left over, and goes on while parts fit
// into that time. With 0.5 s left and a next part of 0.2 s, that part ends at once and the
// following one starts 0.3 s in. When no part is left, the sequence is released and its callback
// runs.
void TweenManager::AdvanceSequence(uint32_t sequence, float leftover) {
    const uint32_t generation = _pool.At(sequence).generation;
    while (IsAlive(sequence, generation)) {
        const uint32_t part = _pool.LinksOf(sequence).current;
        if (part == 0) {
            RunAndRelease(sequence);
            return;
        }
        const uint32_t partGeneration = _pool.At(part).generation;
        if (!StartPart(part, leftover)) {
            KillSequence(sequence);
            return;
        }
        if (!IsAlive(part, partGeneration)) return; // a setter ended it
        TweenClock& clock = LaneOf(part).Clock();
        const size_t pos = _pool.At(part).lanePos;
        if (!clock.IsFinished(pos)) return;
        // Shorter than the time left in this frame: it ends now and the next part goes on.
        leftover = clock.Elapsed(pos) - clock.Duration(pos);
        // Moved on before the part is released and its callback runs, so a callback that kills or
        // extends the sequence finds a list without the ended part.
        _pool.LinksOf(sequence).current = _pool.LinksOf(part).nextSibling;
        clock.Kill(pos);
        RunAndRelease(part);
    }
}

// Writes the end value of each remaining part in order and runs its callback, then the sequence's
// own. If a target is gone, the rest is killed without callbacks.
void TweenManager::CompleteSequence(uint32_t sequence) {
    const uint32_t generation = _pool.At(sequence).generation;
    while (IsAlive(sequence, generation)) {
        const uint32_t part = _pool.LinksOf(sequence).current;
        if (part == 0) {
            RunAndRelease(sequence);
            return;
        }
        const uint32_t partGeneration = _pool.At(part).generation;
        TweenLaneBase& lane = LaneOf(part);
        const size_t pos = _pool.At(part).lanePos;
        // A parked part has not taken its start values yet, and an end value can depend on them: a
        // punch ends on the scale it started from. A running part keeps the start it has.
        const bool parked = lane.Clock().State(pos) == LaneState::Parked;
        if ((parked && !lane.CaptureAt(pos)) || !lane.ApplyAt(pos, 1.0f)) {
            KillSequence(sequence);
            return;
        }
        if (!IsAlive(part, partGeneration)) return;
        _pool.LinksOf(sequence).current = _pool.LinksOf(part).nextSibling;
        lane.Clock().Kill(_pool.At(part).lanePos);
        RunAndRelease(part);
    }
}

// Ends the current part and those after it without writing targets or running callbacks; earlier
// parts were released when they ended. The next link is read first because Release gives the slot
// back.
void TweenManager::KillSequence(uint32_t sequence) {
    uint32_t part = _pool.LinksOf(sequence).current;
    while (part != 0) {
        const uint32_t next = _pool.LinksOf(part).nextSibling;
        LaneOf(part).Clock().Kill(_pool.At(part).lanePos);
        _pool.Release(part);
        part = next;
    }
    _pool.Release(sequence);
}

} // namespace platform
