#include "platform/tween/TweenKinds.h"

#include "platform/tween/TweenLane.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

bool IsLocal(PositionMode mode) {
    return mode == PositionMode::Local || mode == PositionMode::LocalAxis || mode == PositionMode::LocalJump;
}

Vec3 ReadPosition(const Transform& t, bool local) {
    return local ? t.LocalPosition() : t.Position();
}

void WritePosition(Transform& t, bool local, const Vec3& p) {
    if (local) {
        t.SetLocalPosition(p);
    } else {
        t.SetPosition(p);
    }
}

float Lerp(float a, float b, float e) {
    return a + (b - a) * e;
}

Vec3 Snapped(Vec3 v, bool snapping) {
    return snapping ? glm::round(v) : v;
}

} // namespace

float JumpHop(float u, int jumps) {
    if (!(u > 0.0f) || u >= 1.0f) return 0.0f;
    const float s = u * static_cast<float>(std::max(jumps, 1));
    const float v = s - std::floor(s);
    return 4.0f * v * (1.0f - v);
}

PunchShape MakePunchShape(float vibrato, float elasticity) {
    // Half swings: out and back once with no vibrato.
    const float halves = std::max(1.0f, 2.0f * vibrato);
    PunchShape shape;
    shape.phase = math::PI * halves;
    shape.firstPeak = 0.5f / halves;
    shape.decay = 1.0f - shape.firstPeak;
    // math::Clamp01, here where it inlines.
    shape.below = elasticity < 0.0f ? 0.0f : (elasticity > 1.0f ? 1.0f : elasticity);
    return shape;
}

float PunchOffset(float e, const PunchShape& shape) {
    if (e >= 1.0f) return 0.0f;
    float wave = std::sin(shape.phase * e);
    if (wave < 0.0f) wave *= shape.below;
    const float envelope = e <= shape.firstPeak ? 1.0f : (1.0f - e) / shape.decay;
    return wave * envelope;
}

float PunchOffset(float e, float vibrato, float elasticity) {
    return PunchOffset(e, MakePunchShape(vibrato, elasticity));
}

bool Capture(PositionTween& tween) {
    const Transform* t = tween.target.Get();
    if (t == nullptr) return false;
    Capture(tween, *t);
    return true;
}

void Capture(PositionTween& tween, const Transform& t) {
    const Vec3 p = ReadPosition(t, IsLocal(tween.mode));
    if (tween.mode == PositionMode::WorldAxis || tween.mode == PositionMode::LocalAxis) {
        tween.from.x = p[tween.axis];
    } else {
        tween.from = p;
    }
}

// Jumps, one-axis moves and snapping.
[[gnu::noinline]] static void WriteSpecial(const PositionTween& tween, Transform& t, float u, float e) {
    const bool local = IsLocal(tween.mode);
    const bool done = u >= 1.0f;
    // The end is the exact target; snapping rounds only the way there.
    const bool snap = tween.snapping && !done;
    switch (tween.mode) {
    case PositionMode::World:
    case PositionMode::Local:
        WritePosition(t, local, done ? tween.to : Snapped(tween.from + (tween.to - tween.from) * e, snap));
        return;
    case PositionMode::WorldAxis:
    case PositionMode::LocalAxis: {
        float v = done ? tween.to.x : Lerp(tween.from.x, tween.to.x, e);
        if (snap) v = std::round(v);
        Vec3 p = ReadPosition(t, local);
        p[tween.axis] = v;
        WritePosition(t, local, p);
        return;
    }
    case PositionMode::WorldJump:
    case PositionMode::LocalJump: {
        if (done) {
            WritePosition(t, local, tween.to);
            return;
        }
        // The path eases; the hops follow their own arcs in linear time.
        Vec3 p = tween.from + (tween.to - tween.from) * e;
        p.y += tween.power * JumpHop(u, tween.jumps);
        WritePosition(t, local, Snapped(p, snap));
        return;
    }
    }
}

void Write(const PositionTween& tween, Transform& t, float u, float e) {
    // Plain moves are most of them; keep their path short enough to inline into the lane's loop.
    if (tween.mode == PositionMode::World && !tween.snapping) {
        t.SetPosition(u >= 1.0f ? tween.to : tween.from + (tween.to - tween.from) * e);
        return;
    }
    WriteSpecial(tween, t, u, e);
}

bool Capture(ScaleTween& tween) {
    const Transform* t = tween.target.Get();
    if (t == nullptr) return false;
    Capture(tween, *t);
    return true;
}

void Capture(ScaleTween& tween, const Transform& t) {
    tween.from = t.LocalScale();
}

[[gnu::noinline]] static void WritePunch(const ScaleTween& tween, Transform& t, float u, float e) {
    t.SetLocalScale(u >= 1.0f ? tween.from : tween.from + tween.to * PunchOffset(e, tween.punch));
}

void Write(const ScaleTween& tween, Transform& t, float u, float e) {
    // Plain scales are most of them; keep their path short enough to inline into the lane's loop.
    if (tween.mode == ScaleMode::Punch) {
        WritePunch(tween, t, u, e);
        return;
    }
    t.SetLocalScale(u >= 1.0f ? tween.to : tween.from + (tween.to - tween.from) * e);
}

bool Capture(RotationTween& tween) {
    const Transform* t = tween.target.Get();
    if (t == nullptr) return false;
    Capture(tween, *t);
    return true;
}

void Capture(RotationTween& tween, const Transform& t) {
    tween.from = tween.local ? t.LocalRotation() : t.Rotation();
    // q and -q are one rotation; taking the one on the side of the target makes the way at most 180°.
    if (glm::dot(tween.from, tween.to) < 0.0f) tween.from = -tween.from;
    // The spherical interpolation's own steps, in its own order: only the frame's share is left
    // to the writes.
    float cosTheta = glm::dot(tween.from, tween.to);
    tween.flipped = cosTheta < 0.0f;
    if (tween.flipped) cosTheta = -cosTheta;
    tween.straight = cosTheta > 1.0f - glm::epsilon<float>();
    tween.angle = tween.straight ? 0.0f : std::acos(cosTheta);
    tween.sinAngle = tween.straight ? 0.0f : std::sin(tween.angle);
}

// glm::slerp(from, to, e) with the terms that do not depend on e taken from the capture.
static Quat Slerp(const RotationTween& tween, float e) {
    const Quat& x = tween.from;
    const Quat z = tween.flipped ? -tween.to : tween.to;
    if (tween.straight)
        return Quat(glm::mix(x.w, z.w, e), glm::mix(x.x, z.x, e), glm::mix(x.y, z.y, e),
                    glm::mix(x.z, z.z, e));
    return (std::sin((1.0f - e) * tween.angle) * x + std::sin(e * tween.angle) * z) / tween.sinAngle;
}

void Write(const RotationTween& tween, Transform& t, float u, float e) {
    const Quat q = u >= 1.0f ? tween.to : Slerp(tween, e);
    if (tween.local) {
        t.SetLocalRotation(q);
    } else {
        t.SetRotation(q);
    }
}

bool Capture(PropertyTween& tween) {
    Component* c = tween.target.Get();
    if (c == nullptr) return false;
    Capture(tween, *c);
    return true;
}

void Capture(PropertyTween& tween, Component& c) {
    tween.from = tween.property->get(c);
}

void Write(const PropertyTween& tween, Component& c, float u, float e) {
    // Copies first: the setter may run listeners that start tweens, which can move this entry.
    const FloatProperty* property = tween.property;
    const float v = u >= 1.0f ? tween.to : Lerp(tween.from, tween.to, e);
    property->set(c, v);
}

// The lanes are compiled here, where the writes can be inlined into their loops.
template class TweenLane<PositionTween>;
template class TweenLane<ScaleTween>;
template class TweenLane<RotationTween>;
template class TweenLane<PropertyTween>;

} // namespace platform
