/*
 * Turns anchors, pivot, size and anchored position into a rectangle, a local position and world or
 * screen corners, and maps screen points and rays back to local units. Place and LayOut remember
 * the local x/y they last wrote or adopted; a transform that differs from it was moved by other
 * code, and that move wins. LayOut is handed the parent's rectangle, while the other queries work
 * it out afresh through ParentRect.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Below this the element is edge-on or scaled to nothing and has no area to hit.
constexpr float DEGENERATE = 1e-12f;

Vec2 LocalXY(const Transform& t) {
    return {t.LocalPosition().x, t.LocalPosition().y};
}

} // namespace

// Only the direct parent is asked. A plain object between two elements cuts the inner one off:
// ParentRect is then empty and the size is sizeDelta alone.
RectTransform* RectTransform::ParentRectTransform() const {
    const Transform* parent = GetTransform().Parent();
    return parent != nullptr ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = ParentRectTransform();
    return parent != nullptr ? parent->LocalRect() : Rect{};
}

Vec2 RectTransform::Size() const {
    return ParentRect().Size() * (anchorMax.Get() - anchorMin.Get()) + sizeDelta.Get();
}

Rect RectTransform::LocalRect() const {
    return RectIn(ParentRect());
}

// With a parent 200 wide, anchors 0 and 1 and a sizeDelta of -20, the width is 200 * 1 - 20 = 180;
// a pivot of 0.5 then puts the edges at -90 and 90.
Rect RectTransform::RectIn(const Rect& parentRect) const {
    const Vec2 size = parentRect.Size() * (anchorMax.Get() - anchorMin.Get()) + sizeDelta.Get();
    return Rect::FromMinSize(-pivot.Get() * size, size);
}

// A parent spanning -100..100 with anchors 0 and 1 and a pivot of 0.25 gives -100 + 200 * 0.25 =
// -50.
Vec2 RectTransform::ReferenceIn(const Rect& parentRect) const {
    const Vec2 anchor = anchorMin.Get() + (anchorMax.Get() - anchorMin.Get()) * pivot.Get();
    return parentRect.min + parentRect.Size() * anchor;
}

Vec2 RectTransform::AnchorReference() const {
    return ReferenceIn(ParentRect());
}

// Before the first placement the local position counts as written from outside, so LayOut adopts
// it instead of overwriting it.
bool RectTransform::LocalWrittenFromOutside() const {
    return !_placed || LocalXY(GetTransform()) != _placedLocal;
}

// After an outside move the answer is derived on the fly and not stored; LayOut does the adopting.
Vec2 RectTransform::AnchoredPosition() const {
    if (LocalWrittenFromOutside()) return LocalXY(GetTransform()) - AnchorReference();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    const Vec2 reference = AnchorReference();
    // Placing it where it is would change nothing but the count: the layout need not look again.
    if (_placed && SameBits(position, _anchoredPosition) && SameBits(reference, _placedReference) &&
        SameBits(reference + position, _placedLocal) && !LocalWrittenFromOutside())
        return;
    // Must be set before Place, which adds it to the reference.
    _anchoredPosition = position;
    Place(reference);
    InputsChanged(); // the placement count is read by the layout
}

void RectTransform::InputsChanged() const {
    GetWorld().Ui().RectChanged(*this);
}

void RectTransform::Place(Vec2 reference) {
    Transform& t = GetTransform();
    const Vec2 local = reference + _anchoredPosition;
    // Only a real change is written, so a steady layout dirties no world matrices.
    if (local != LocalXY(t)) t.SetLocalPosition({local.x, local.y, t.LocalPosition().z});
    // Recorded even when the transform already held this x/y, or the position would go on counting
    // as written from outside.
    _placedLocal = local;
    _placedReference = reference;
    _placed = true;
    ++_placements;
}

Rect RectTransform::LayOut(const Rect& parentRect) {
    const Vec2 reference = ReferenceIn(parentRect);
    if (LocalWrittenFromOutside()) {
        // Adopt the local position as it is: recomputing it from the difference could move it by
        // a rounding step.
        _anchoredPosition = LocalXY(GetTransform()) - reference;
        _placedLocal = LocalXY(GetTransform());
        _placedReference = reference;
        _placed = true;
        ++_placements;
    } else if (reference != _placedReference) {
        // The anchored position is kept and the local one follows: with 10 stored, a reference
        // going from 100 to 150 moves the local value from 110 to 160.
        Place(reference);
    }
    return RectIn(parentRect);
}

// The count shows changes the other values can hide: if the reference grows by 50 while the
// anchored position is set 50 lower, the local x/y stays the same.
RectTransform::LayoutInputs RectTransform::Inputs() const {
    return {anchorMin, anchorMax, pivot, sizeDelta, LocalXY(GetTransform()), _placements};
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    const Rect r = LocalRect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.min.x, r.min.y, 0.0f}), t.TransformPoint({r.min.x, r.max.y, 0.0f}),
            t.TransformPoint({r.max.x, r.max.y, 0.0f}), t.TransformPoint({r.max.x, r.min.y, 0.0f})};
}

Rect RectTransform::ScreenRect() const {
    const Canvas* root = Canvas::RootOf(GetGameObject());
    if (root == nullptr) return {};
    const std::array<Vec3, 4> corners = WorldCorners();
    std::array<Vec2, 4> screen{};
    if (root->space == CanvasSpace::Screen) {
        for (size_t i = 0; i < corners.size(); ++i)
            screen[i] = {corners[i].x, corners[i].y};
    } else {
        const Camera* camera = Camera::Main(GetWorld());
        if (camera == nullptr) return {};
        const Vec2 screenSize = GetWorld().Input().screenSize;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Vec3 p = camera->WorldToScreenPoint(corners[i], screenSize);
            if (p.z <= 0.0f) return {};
            screen[i] = {p.x, p.y};
        }
    }
    // Starting from a real corner keeps the origin out of the bounds.
    Rect bounds{screen[0], screen[0]};
    for (const Vec2& p : screen) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    return bounds;
}

bool RectTransform::LocalPointFromScreen(Vec2 screenPoint, Vec2& local) const {
    // Screen-space elements are drawn flat: solve the x/y part of the world matrix, ignoring z.
    const Mat4& m = GetTransform().LocalToWorld();
    // a and b are one local unit along x and y as seen in world x/y, and d is the offset from the
    // pivot, so the answer solves d = a * local.x + b * local.y.
    const Vec2 a(m[0][0], m[0][1]);
    const Vec2 b(m[1][0], m[1][1]);
    const Vec2 d = screenPoint - Vec2(m[3][0], m[3][1]);
    const float det = a.x * b.y - b.x * a.y;
    // The negated comparison also refuses a NaN determinant.
    if (!(std::abs(det) > DEGENERATE)) return false;
    // Cramer's rule: a = (2, 0), b = (0, 2) and d = (10, 6) give det 4 and local (20 / 4, 12 / 4)
    // = (5, 3).
    local = {(d.x * b.y - b.x * d.y) / det, (a.x * d.y - d.x * a.y) / det};
    return true;
}

bool RectTransform::LocalPointFromRay(const Ray& ray, Vec2& local, float& distance) const {
    const Mat4& m = GetTransform().LocalToWorld();
    // Solves pivot + x * m[0] + y * m[1] = origin + distance * direction for x, y and distance.
    // The determinant also vanishes when the ray runs parallel to the plane.
    const glm::mat3 system{Vec3{m[0]}, Vec3{m[1]}, -ray.direction};
    if (!(std::abs(glm::determinant(system)) > DEGENERATE)) return false;
    const Vec3 solution = glm::inverse(system) * (ray.origin - Vec3{m[3]});
    if (!(solution.z > 0.0f)) return false; // the plane is behind the ray's origin
    local = {solution.x, solution.y};
    distance = solution.z;
    return true;
}

bool RectTransform::ScreenPointToLocal(Vec2 screenPoint, Vec2& local) const {
    const Canvas* root = Canvas::RootOf(GetGameObject());
    if (root == nullptr) return false;
    if (root->space == CanvasSpace::Screen) return LocalPointFromScreen(screenPoint, local);
    const Camera* camera = Camera::Main(GetWorld());
    if (camera == nullptr) return false;
    float distance = 0.0f;
    return LocalPointFromRay(camera->ScreenPointToRay(screenPoint, GetWorld().Input().screenSize), local,
                             distance);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    Vec2 local(0.0f);
    // The order matters: local holds a real point only once the mapping has succeeded.
    return ScreenPointToLocal(screenPoint, local) && LocalRect().Contains(local);
}

} // namespace platform
