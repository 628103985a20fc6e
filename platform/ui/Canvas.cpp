/*
 * Finds the canvases above an object and fits a screen-space root canvas to the window. OnCreate
 * registers the canvas with the world's UI system and OnDestroy takes it out again. The static
 * walks go up the parents from the object itself, while IsRoot caches its answer until the world's
 * hierarchy version changes.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Assert.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace platform {

Canvas::Space& Canvas::Space::operator=(CanvasSpace value) {
    if (value == _value) return *this;
    _value = value;
    // Before its creation the canvas is not in the UI system yet, which looks at it when it comes.
    if (_owner->_sequence != 0) _owner->GetWorld().Ui().CanvasChanged();
    return *this;
}

float Canvas::ScaleFactorFor(Vec2 screenSize, Vec2 reference) {
    // For a 1080 x 1920 reference, a 540 x 1200 screen gives min(0.5, 0.625) = 0.5, and FitScreen
    // then makes the rectangle 1080 x 2400 units.
    return std::min(screenSize.x / reference.x, screenSize.y / reference.y);
}

bool Canvas::IsRoot() const {
    const uint64_t version = GetGameObject().GetWorld().HierarchyVersion();
    if (version == _rootVersion) return _isRoot;
    const Transform* parent = GetTransform().Parent();
    // The search starts at the parent, since RootOf would otherwise find this canvas itself.
    _isRoot = parent == nullptr || RootOf(parent->GetGameObject()) == nullptr;
    _rootVersion = version;
    return _isRoot;
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        // Overwritten on the way up, so the last canvas found, the outermost, remains.
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
    }
    return root;
}

// An object with no canvas at or above it counts as on.
bool Canvas::AllOn(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        const Canvas* c = t->GetGameObject().GetComponent<Canvas>();
        if (c != nullptr && !c->IsEnabled()) return false;
    }
    return true;
}

void Canvas::FitScreen(Vec2 screenSize) {
    // Both sides are divisors in ScaleFactorFor, and the factor divides the screen size below.
    BAKELINE_ASSERT(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f,
                    "Canvas on '" + GetGameObject().name + "': referenceResolution must be positive");
    _scaleFactor = ScaleFactorFor(screenSize, referenceResolution);

    RectTransform& rect = *GetComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0.5f);
    rect.sizeDelta = screenSize / _scaleFactor;

    // Written only when they change, so a steady window dirties nothing.
    Transform& t = GetTransform();
    const Vec3 centre(screenSize * 0.5f, 0.0f);
    if (t.Parent() == nullptr) {
        if (t.LocalPosition() != centre) t.SetLocalPosition(centre);
        if (t.LocalRotation() != math::Identity()) t.SetLocalRotation(math::Identity());
        if (t.LocalScale() != Vec3(_scaleFactor)) t.SetLocalScale(Vec3(_scaleFactor));
        return;
    }
    // Under a non-UI parent: cancel the parent's placement.
    if (t.Position() != centre) t.SetPosition(centre);
    // A world rotation combined from the parents' carries rounding errors, so an exact comparison
    // could fail every time and dirty the transform on each fit.
    if (!math::ApproxEqual(t.Rotation(), math::Identity(), 1e-6f)) t.SetRotation(math::Identity());
    const Vec3 parentScale = t.Parent()->LossyScale();
    if (parentScale.x == 0.0f || parentScale.y == 0.0f || parentScale.z == 0.0f) return; // nothing to undo
    // Parent and local scale multiply: under a parent scaled by 2, a factor of 0.5 needs a local
    // scale of 0.25.
    const Vec3 scale(_scaleFactor / parentScale.x, _scaleFactor / parentScale.y,
                     _scaleFactor / parentScale.z);
    if (t.LocalScale() != scale) t.SetLocalScale(scale);
}

void Canvas::OnCreate() {
    // FitScreen dereferences the RectTransform without a check and relies on this one.
    BAKELINE_ASSERT(GetComponent<RectTransform>() != nullptr,
                    "Canvas on '" + GetGameObject().name + "' needs a RectTransform on the same object");
    GetWorld().Ui().Register(*this);
}

void Canvas::OnDestroy() {
    GetWorld().Ui().Unregister(*this);
}

} // namespace platform
