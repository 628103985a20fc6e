#pragma once
// What each kind of tween writes, and how. Each kind takes its start values in Capture (false when
// the target is gone) and writes its resolved target in Write from the linear progress u and the
// eased progress e; at u >= 1 it writes its exact end value.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

#include <cstdint>

namespace platform {

enum class PositionMode : uint8_t { World, Local, WorldAxis, LocalAxis, WorldJump, LocalJump };

// Moves, one-axis moves and jumps: everything that writes a position, so that two of them on one
// transform resolve in creation order (the newer one writes last).
struct PositionTween {
    Ref<Transform> target;
    Vec3 from{0.0f}; // one-axis moves keep their start in x
    Vec3 to{0.0f};   // and their end in x
    float power = 0.0f;
    uint8_t jumps = 1;
    PositionMode mode = PositionMode::World;
    uint8_t axis = 0;
    bool snapping = false;
};
// A lane streams its entries every frame: keep them to whole cache-line fractions.
static_assert(sizeof(PositionTween) <= 48);

enum class ScaleMode : uint8_t { To, Punch };

// The terms of a punch's swing that do not change while it plays, worked out when it starts.
struct PunchShape {
    float phase = math::PI; // the swing's angle per unit of eased progress
    float firstPeak = 0.5f; // the eased progress of the first outward swing's top
    float decay = 0.5f;     // 1 - firstPeak: the stretch over which the swings die down
    float below = 1.0f;     // the elasticity, clamped to [0, 1]
};
PunchShape MakePunchShape(float vibrato, float elasticity);

struct ScaleTween {
    Ref<Transform> target;
    Vec3 from{1.0f};
    Vec3 to{1.0f}; // the amplitude of a punch
    PunchShape punch;
    ScaleMode mode = ScaleMode::To;
};
static_assert(sizeof(ScaleTween) <= 64);

// A rotation keeps, besides its ends, the parts of the spherical interpolation between them that
// stay the same every frame: the angle between the ends and its sine, taken when it captures its
// start.
struct RotationTween {
    Ref<Transform> target;
    Quat from = math::Identity();
    Quat to = math::Identity();
    float angle = 0.0f;
    float sinAngle = 0.0f;
    bool local = false;
    bool flipped = false;  // the way runs to -to (only when the ends are more than 180° apart)
    bool straight = false; // the ends lie so close that the way is a plain blend
};
static_assert(sizeof(RotationTween) <= 64);

// A float property of a component (UI positions, slider values), read and written through plain
// functions so the tween core needs no UI headers.
struct FloatProperty {
    float (*get)(Component&);
    void (*set)(Component&, float);
};

struct PropertyTween {
    Ref<Component> target;
    const FloatProperty* property = nullptr;
    float from = 0.0f;
    float to = 0.0f;
};

// Capture(tween, target) takes the start values from a target already resolved.
bool Capture(PositionTween& tween);
void Capture(PositionTween& tween, const Transform& target);
void Write(const PositionTween& tween, Transform& target, float u, float e);
bool Capture(ScaleTween& tween);
void Capture(ScaleTween& tween, const Transform& target);
void Write(const ScaleTween& tween, Transform& target, float u, float e);
bool Capture(RotationTween& tween);
void Capture(RotationTween& tween, const Transform& target);
void Write(const RotationTween& tween, Transform& target, float u, float e);
bool Capture(PropertyTween& tween);
void Capture(PropertyTween& tween, Component& target);
void Write(const PropertyTween& tween, Component& target, float u, float e);

// Asks for the memory a write will touch, ahead of the write: tweens of a lane usually move many
// objects spread over the heap, and waiting for each in turn would dominate.
inline void Prefetch(const Transform& target) {
    // A write reads the parent link and the dirty flag and stores the local placement, which lie
    // between these two addresses (asking for more would only spend memory bandwidth).
    const char* first = reinterpret_cast<const char*>(&target) + sizeof(Object) + sizeof(void*);
    const char* last = reinterpret_cast<const char*>(&target.LocalScale() + 1);
    __builtin_prefetch(first, 1);
    __builtin_prefetch(last, 1);
}
inline void Prefetch(const Component&) {}

// The height of the hops above the straight path, as a fraction of the jump power, at linear
// progress u: one parabola per jump, 1 at the middle of each jump, 0 where jumps meet.
float JumpHop(float u, int jumps);
// The punch offset as a fraction of the amplitude at eased progress e: vibrato full swings, the
// first outward swing reaching 1 exactly, then decaying linearly to 0 at e = 1; swings below the start
// are scaled by the elasticity (0: never below the start, 1: as far below as above).
float PunchOffset(float e, float vibrato, float elasticity);
float PunchOffset(float e, const PunchShape& shape);

} // namespace platform
