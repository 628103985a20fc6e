#pragma once
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenLane.h"
#include "platform/tween/TweenPool.h"
#include "platform/tween/TweenSequence.h"
#include "platform/tween/ValueLane.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

class Component;
class RectTransform;
class Slider;
class Transform;
class World;

// Every running tween of one world, in a pool: starting and ending tweens allocates nothing once the
// pool has grown to the largest number alive at once.
//
// Semantics:
// - A tween takes its start values from its target when it is made (in sequences: see TweenSequence),
//   and advances in Tick, frame phase 6, by the frame's scaled time; made before phase 6 it advances
//   in the same frame. One made during Tick (by a callback) first advances in the next frame.
// - A tween ends exactly on its end value (a punch exactly on its start value); then its completion
//   callback runs, in the same Tick. Callbacks of tweens ending in one Tick run in creation order.
// - Targets are held weakly: a tween whose target is destroyed ends silently, without its callback.
// - Two tweens writing one property of one target (two moves, a move and a one-axis move or a jump,
//   a scale and a punch) both write every frame; the newer one writes last, so it wins.
// - Durations that are negative or not numbers count as 0: such a tween ends at its first step.
class TweenManager {
public:
    // One per world, made by the world.
    explicit TweenManager(World& world);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // Position of a transform, in world or local space, whole or one axis.
    Tween Move(Transform& target, const Vec3& position, float duration);
    Tween LocalMove(Transform& target, const Vec3& position, float duration);
    Tween MoveX(Transform& target, float x, float duration);
    Tween MoveY(Transform& target, float y, float duration);
    Tween MoveZ(Transform& target, float z, float duration);
    Tween LocalMoveX(Transform& target, float x, float duration);
    Tween LocalMoveY(Transform& target, float y, float duration);
    Tween LocalMoveZ(Transform& target, float z, float duration);
    // Hops to end: the path from the start to end follows the easing; on top of it each of the
    // `jumps` hops (1 to 255) is a parabola in linear time whose top lies `power` above the path.
    Tween Jump(Transform& target, const Vec3& end, float power, int jumps, float duration,
               bool snapping = false);
    Tween LocalJump(Transform& target, const Vec3& end, float power, int jumps, float duration,
                    bool snapping = false);
    // Local scale.
    Tween Scale(Transform& target, const Vec3& scale, float duration);
    // Swings the local scale about its start value by up to amplitude and ends exactly on the start:
    // `vibrato` full swings, the first reaching start + amplitude; elasticity in [0, 1] scales the
    // swings below the start.
    Tween PunchScale(Transform& target, const Vec3& amplitude, float duration, int vibrato, float elasticity);
    // Rotation to Euler angles in degrees (Math.h convention), the shortest way: never more than 180°.
    Tween Rotate(Transform& target, const Vec3& eulerDegrees, float duration);
    Tween LocalRotate(Transform& target, const Vec3& eulerDegrees, float duration);
    // UI (defined with the UI types, UiTweens.cpp).
    Tween AnchoredPositionX(RectTransform& target, float x, float duration);
    Tween AnchoredPositionY(RectTransform& target, float y, float duration);
    Tween SliderValue(Slider& target, float value, float duration);
    // A plain value from `from` to `to`; read it with CurrentValue or receive it with OnUpdate.
    Tween Float(float from, float to, float duration);

    TweenSequence CreateSequence();

    // Ends every tween and sequence that exists now; with completion each jumps to its end and its
    // callback runs.
    void KillAll(bool complete = false);
    // Tweens and sequences alive (the tweens of a sequence count, too).
    uint32_t ActiveCount() const { return _pool.Live(); }

    // Advances every running tween by the frame's scaled time (frame phase 6).
    void Tick(float deltaTime);

private:
    friend class Tween;
    friend class TweenSequence;

    enum Lane : uint8_t { VALUE, POSITION, SCALE, ROTATION, PROPERTY, LANE_COUNT };
    // A tween that reached its end in this Tick, waiting for its callback.
    struct Finished {
        // Made in place in the list (a constructor, for compilers without aggregate emplacing).
        Finished(uint64_t serial_, TweenCallback&& callback_, uint32_t sequence_,
                 uint32_t sequenceGeneration_, float leftover_)
            : serial(serial_), callback(std::move(callback_)), sequence(sequence_),
              sequenceGeneration(sequenceGeneration_), leftover(leftover_) {}
        uint64_t serial;
        TweenCallback callback;
        uint32_t sequence;
        uint32_t sequenceGeneration;
        float leftover; // time past its end, carried to the next part of its sequence
    };

    struct Pending {
        uint32_t index;
        uint32_t generation;
    };

    template <class Payload, class Target>
    Tween Start(TweenLane<Payload>& lane, Lane id, Payload& payload, Target& target, float duration);
    Tween StartPosition(Transform& target, PositionMode mode, const Vec3& to, float duration, int axis = 0,
                        float power = 0.0f, int jumps = 1, bool snapping = false);
    Tween StartProperty(Component& target, const FloatProperty& property, float to, float duration);
    const Quat& RotationOf(const Vec3& eulerDegrees);

    void Grow(size_t capacity);
    uint32_t AcquireSlot(TweenSlotKind kind);
    bool IsAlive(uint32_t index, uint32_t generation) const { return _pool.IsAlive(index, generation); }
    TweenLaneBase& LaneOf(uint32_t index) { return *_lanes[_pool.At(index).lane]; }
    void RunAndRelease(uint32_t index);

    // Handle operations.
    void Kill(uint32_t index, uint32_t generation, bool complete);
    void KillTween(uint32_t index, bool complete);
    void SetEase(uint32_t index, uint32_t generation, Ease ease);
    void SetCallback(uint32_t index, uint32_t generation, TweenCallback&& callback);
    void SetSetter(uint32_t index, uint32_t generation, TweenSetter setter);
    void SetSnapping(uint32_t index, uint32_t generation, bool snapping);
    float DurationOf(uint32_t index, uint32_t generation) const;
    float ValueOf(uint32_t index, uint32_t generation) const;
    void Append(uint32_t sequence, uint32_t generation, Tween tween);

    // Sequences.
    bool StartPart(uint32_t part, float elapsed);
    void AdvanceSequence(uint32_t sequence, float leftover);
    void CompleteSequence(uint32_t sequence);
    void KillSequence(uint32_t sequence);

    // Tick phases.
    void EndEmptySequences();
    void Scan(TweenLaneBase& lane);
    void EndFinished(uint32_t index, float leftover);
    void EndLost(uint32_t index);
    void RunCallbacks();

    ValueLane _value;
    TweenLane<PositionTween> _position;
    TweenLane<ScaleTween> _scale;
    TweenLane<RotationTween> _rotation;
    TweenLane<PropertyTween> _property;
    std::array<TweenLaneBase*, LANE_COUNT> _lanes;

    TweenPool _pool;
    struct EulerRotation {
        Vec3 degrees{0.0f};
        Quat rotation = math::Identity();
        bool valid = false;
    };
    EulerRotation _lastEuler;
    std::vector<Finished> _finished;
    std::vector<Pending> _newSequences;
    // Scratch for one block of a lane.
    std::array<float, TWEEN_BLOCK> _progress{};
    std::array<float, TWEEN_BLOCK> _eased{};
};

} // namespace platform
