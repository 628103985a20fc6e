#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace platform {

class GameObject;

enum class CanvasSpace { Screen, World };

// The root of a UI tree; needs a RectTransform on its own object.
//
// Screen space: the canvas covers the window. Its scale factor (pixels per canvas unit) is the
// smaller of screen.x / reference.x and screen.y / reference.y, so the whole reference area
// (1080 x 1920, portrait) always fits in the window and the spare length of the other side makes the
// canvas wider or taller than the reference. The canvas drives its own object: its rectangle is the
// screen in canvas units, centred, and its transform sits at the screen's centre with the scale
// factor as its scale, so that the world x/y of every element below it are screen pixels (origin
// bottom-left) and z plays no part on screen.
//
// World space: the canvas is placed by its transform like any object (a label standing in the
// scene); its rectangle is its RectTransform's own size.
//
// Order on screen: screen-space canvases above world-space ones; then by sort order (higher above);
// then by creation order (later above); within a canvas, depth first, children above their parent
// and later siblings above earlier ones. A canvas nested under another takes the space and the
// placement of the outer one; it orders its subtree by its own sort order only with overrideSorting.
// Switching a canvas off hides and disables its whole subtree.
class Canvas final : public Component {
public:
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;

    // Reads and assigns like a CanvasSpace; an assignment that changes it tells the UI system,
    // which fits the screen-space canvases only.
    class Space {
    public:
        Space(Canvas& owner, CanvasSpace value) : _owner(&owner), _value(value) {}
        Space(const Space&) = delete;
        Space& operator=(CanvasSpace value);
        // Copies the value only: the setting stays with its own canvas.
        Space& operator=(const Space& other) {
            if (this != &other) *this = other._value;
            return *this;
        }
        operator CanvasSpace() const { return _value; }

    private:
        Canvas* _owner;
        CanvasSpace _value;
    };

    Space space{*this, CanvasSpace::Screen};
    int sortOrder = 0;
    bool overrideSorting = false;
    Vec2 referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};

    // Pixels per canvas unit for a screen-space canvas (1 until fitted, and for world space).
    float ScaleFactor() const { return _scaleFactor; }
    static float ScaleFactorFor(Vec2 screenSize, Vec2 reference);

    // No canvas above it.
    bool IsRoot() const;
    // The outermost canvas at or above an object, or nullptr.
    static Canvas* RootOf(const GameObject& object);
    // Whether this canvas and every canvas above it are enabled.
    static bool AllOn(const GameObject& object);

    // Fits a root screen-space canvas to a screen of a usable size (finite, positive).
    void FitScreen(Vec2 screenSize);

    // Order of creation among the canvases of the world (ties of sort order go to the later one).
    uint32_t Sequence() const { return _sequence; }

    // Changes whenever what the layout walk of this root canvas finds may have changed: an object
    // under it made, destroyed, re-parented, switched on or off, or given a component. Changes
    // anywhere else (the scene, other canvases, inactive subtrees) leave it as it is, and so leave
    // its layout list.
    uint64_t Version() const { return _version; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    float _scaleFactor = 1.0f;
    uint32_t _sequence = 0;
    uint32_t _slot = 0; // its layout block in the UI system
    uint64_t _version = 0;
    // IsRoot as of a hierarchy version of the world (asked for every canvas every frame).
    mutable uint64_t _rootVersion = ~uint64_t{0};
    mutable bool _isRoot = true;
    friend class UiSystem;
};

} // namespace platform
