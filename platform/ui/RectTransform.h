#pragma once
#include "platform/core/Math.h"
#include "platform/core/SameBits.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectField.h"

#include <array>
#include <cstdint>

namespace platform {

struct Ray;

// The rectangle of a UI element, laid out in the rectangle of its parent.
//
// The element's pivot sits at its object's local position. Anchors and pivot are fractions
// (0,0 bottom-left, 1,1 top-right); the parent's rectangle is taken in the parent's local space,
// where the parent's pivot is the origin. The exact rule, with P the parent's rectangle (an empty
// rectangle at the origin when the parent has no RectTransform):
//     size             = P.size * (anchorMax - anchorMin) + sizeDelta
//     reference        = P.min + P.size * lerp(anchorMin, anchorMax, pivot)
//     localPosition.xy = reference + anchoredPosition          (z is left alone)
// So with both anchors at the parent's centre and a centred parent pivot the anchored position is
// the local position; with anchors at the parent's top-right corner it is measured from that corner.
//
// Both ways of placing an element hold: SetAnchoredPosition moves the local position at once, and a
// direct write of the local position (or a re-parent) reads back as the anchored position that puts
// the pivot there. What is kept when the parent's rectangle changes (a window resize) is the anchored
// position: the UI layout pass, at the start of every frame, moves the local position to follow it.
class RectTransform final : public Component {
public:
    // Assigning a new value marks the layout for the next pass; read a part with Get().x.
    RectField<Vec2> anchorMin{*this, Vec2(0.5f)};
    RectField<Vec2> anchorMax{*this, Vec2(0.5f)};
    RectField<Vec2> pivot{*this, Vec2(0.5f)};
    RectField<Vec2> sizeDelta{*this, Vec2(100.0f)};

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);

    // Shape, in this element's local units.
    Vec2 Size() const;
    // This element's rectangle in its own local space (the pivot at the origin).
    Rect LocalRect() const;
    // The same, for a parent's rectangle the caller already has.
    Rect RectIn(const Rect& parentRect) const;
    // The parent's rectangle in the parent's local space; empty at the origin without one.
    Rect ParentRect() const;
    RectTransform* ParentRectTransform() const;
    // The point of the parent's local space that the anchored position is measured from.
    Vec2 AnchorReference() const;

    // Placement in the world: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> WorldCorners() const;
    // The smallest screen rectangle (pixels, origin bottom-left) that holds the element; empty when
    // it is not on a canvas, or on a world-space canvas with no main camera or partly behind it.
    Rect ScreenRect() const;
    // The point of this element's plane under a screen point, in local units; false when it has no
    // area on screen or is not on a canvas.
    bool ScreenPointToLocal(Vec2 screenPoint, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    // The two mappings behind the above, for callers that know the canvas space: an element of a
    // screen-space canvas has world x/y in pixels; one of a world-space canvas is met by a ray.
    bool LocalPointFromScreen(Vec2 screenPoint, Vec2& local) const;
    bool LocalPointFromRay(const Ray& ray, Vec2& local, float& distance) const;

    // Layout pass (the UI system): places the pivot by the anchored position within the parent's
    // rectangle, adopting a local position written from outside first. Returns this rectangle.
    Rect LayOut(const Rect& parentRect);

    // Everything of its own that LayOut reads. LayOut run again with the same inputs (compared bit
    // for bit) and the same parent rectangle does nothing and returns the same rectangle, so the
    // layout pass may skip it.
    struct LayoutInputs {
        Vec2 anchorMin;
        Vec2 anchorMax;
        Vec2 pivot;
        Vec2 sizeDelta;
        Vec2 local;          // the local x/y of its transform
        uint32_t placements; // changes whenever the anchored position is set, placed or adopted
    };
    LayoutInputs Inputs() const;

private:
    template <class T>
    friend class RectField;
    // Something the layout reads has changed: the next pass looks at the elements again.
    void InputsChanged() const;
    Vec2 ReferenceIn(const Rect& parentRect) const;
    bool LocalWrittenFromOutside() const;
    void Place(Vec2 reference);

    Vec2 _anchoredPosition{0.0f};
    Vec2 _placedLocal{0.0f};     // the local x/y this component last wrote or adopted
    Vec2 _placedReference{0.0f}; // the anchor reference it was placed against
    bool _placed = false;
    uint32_t _placements = 0;
};

template <class T>
RectField<T>& RectField<T>::operator=(const T& value) {
    if (SameBits(value, _value)) return *this;
    _value = value;
    _owner->InputsChanged();
    return *this;
}

} // namespace platform
