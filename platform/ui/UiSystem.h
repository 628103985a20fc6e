#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Button;
class Canvas;
class GameObject;
class RectTransform;
class Transform;
class World;
struct PointerState;
struct Ray;
struct Rect;

// Place of an element in the drawing order, compared field by field; the larger is in front.
struct UiOrder {
    int space = 0; // 1 for screen-space canvases, which are drawn over the scene; 0 for world space
    int sortOrder = 0;
    uint32_t canvasSequence = 0;
    uint32_t drawIndex = 0; // depth-first position, unique

    friend bool operator<(const UiOrder& a, const UiOrder& b);
};

// An element that is shown: active in the hierarchy, on canvases that are all on. The pointers hold
// until objects are destroyed (end of frame); do not keep them across frames.
struct UiElement {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;     // the canvas whose sort order places it in the drawing order
    Canvas* rootCanvas = nullptr; // the canvas whose space it is drawn in
    UiOrder order;
};

// What a press at a screen point would reach.
struct PointerTarget {
    Button* button = nullptr;      // the clickable button that takes it
    GameObject* blocker = nullptr; // when no button takes it: the element or collider that stops it
    bool overScreenUi = false;     // a screen-space element took it or stopped it
};

enum class ClickResult { Clicked, Hidden, Disabled, NotInteractable, OffScreen, Covered };

struct ClickReport {
    ClickResult result = ClickResult::Clicked;
    std::string reason; // what stopped the click, naming the objects; empty when clicked
    bool Clicked() const { return result == ClickResult::Clicked; }
};

// The canvases of a world, their layout, and the routing of the pointer to buttons.
//
// Every frame (phase 2) Route lays the canvases out (screen-space ones fitted to
// world.Input().screenSize, every RectTransform placed by its anchored position) and then routes the
// frame's pointer state:
// - A press (wentDown) goes to the topmost thing under the pointer that takes presses. First the
//   elements of screen-space canvases, topmost first (order: see Canvas), then those of world-space
//   canvases that lie in front of the nearest collider, then that collider, hit by a ray from the
//   main camera. An element takes part when its object has a Button, or an enabled Image or Text with
//   raycastTarget. The press goes to the nearest clickable Button at or above the element (or the
//   collider's object); when there are buttons there but none is clickable the element is passed
//   over; when there is no button at all (a panel, a backdrop, a wall) the press stops there.
// - The button that takes a press captures the pointer. On the release (wentUp) its click listeners
//   run if the release resolves to that same button, which is then still clickable; a release
//   anywhere else clicks nothing, there or on the captured button.
// - A press and a release within one frame is a tap at the frame's pointer position.
// Routing never consumes the pointer: world.Input().State() reads the same whatever the UI did.
class UiSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Routes this frame's pointer state to the buttons (frame phase 2).
    void Route(const PointerState& pointer);

    // Fits the screen-space canvases to the screen and places every rectangle that is shown. A screen
    // size that is not positive and finite keeps the last layout (a zero size, a minimised window,
    // quietly). Inactive subtrees keep their last placement until they are shown again: a hidden
    // panel costs nothing per frame, and reading an element's anchored position or rectangle is
    // always right, since those are worked out from the parent when asked.
    //
    // The walk of each root canvas's tree is kept as a flat list, parents before children, and made
    // again only when its canvas's version changed (see Canvas::Version): an object coming or going
    // elsewhere, in the scene or under another canvas, leaves it as it is. A frame's layout looks
    // only at the rectangles whose inputs may have changed, each placed in its parent's rectangle of
    // the same pass; with nothing changed it only fits the screen.
    void LayOut();

    // A click by a tool or a driver: runs the button's click listeners when a press and release at
    // the centre of the button (the projected position of its object for a scene button) would
    // click it; otherwise says why not. Without a main camera a scene button cannot be covered.
    ClickReport Click(Button& button);
    // Whether Click would click the button now, and if not why; runs nothing.
    ClickReport CanClick(Button& button);

    // What a press at a screen point would reach now.
    PointerTarget TargetAt(Vec2 screenPoint);

    // This frame's press: taken by a button; landed on a screen-space element (button or not).
    bool PressTaken() const { return _pressTaken; }
    bool PressOverUi() const { return _pressOverUi; }
    // The button holding the pointer since its press, until the release; nullptr otherwise.
    Button* PressedButton() const;

    // Something a layout pass reads has changed: the settings or the anchored position of this
    // rectangle. The next pass looks again at that rectangle and the ones under it when it is on a
    // layout list, at all of them otherwise (a canvas, a canvas's parent).
    void RectChanged(const RectTransform& rect);
    // The local position of a transform was written; `listing` and `entry` are where the last
    // layout walk that reached it put it (a moved transform that is no longer there only costs
    // the pass a look at a rectangle that is as it was).
    void LocalMoved(uint32_t listing, uint32_t entry) {
        if (listing - 1 < _blocks.size()) MarkEntry(listing - 1, entry);
    }
    // What the layout walk finds under this transform may have changed: a child came or went, was
    // switched on or off, or the transform itself gained a component or is leaving. Only the canvas
    // whose walk last reached the transform is looked at again; a transform no walk reached (in the
    // scene, or under an inactive object) costs nothing.
    void WalkChanged(const Transform& transform) {
        if (transform._layoutListing - 1 < _blocks.size()) TouchBlock(transform._layoutListing - 1);
    }
    // A component was attached: a rectangle may join a walk, a canvas may make others nested.
    void ComponentAttached(const Component& component);

    // The shown elements, bottom first (the renderer draws them in this order).
    void CollectVisible(std::vector<UiElement>& out) const;

    // Canvases announce themselves when created and leave when destroyed, and say when their space
    // changes (or a subtree with one is moved or switched, which the world says).
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void CanvasChanged();
    const std::vector<Ref<Canvas>>& Canvases() const { return _canvases; }

private:
    // The first element from the top that takes or stops a press; false when all let it through.
    bool TargetAmongElements(Vec2 screenPoint, const Ray* ray, float sceneLimit, PointerTarget& target);
    static void TargetOnCollider(GameObject& object, PointerTarget& target);
    void Press(Vec2 position);
    void Release(Vec2 position);
    bool ScreenUsable(Vec2 screenSize);
    // One shown rectangle of a layout list; its parent's rectangle is that of the entry at
    // `parent`, the canvas's own (CANVAS_RECT) or an empty one under an object without a rectangle
    // (NO_RECT).
    struct LayoutEntry {
        RectTransform* rect;
        int32_t parent;
        uint32_t end = 0;     // one past the last entry of its subtree
        bool marked = false;  // in its block's marked list
        bool laidOut = false; // the two below hold what its last layout saw
        Rect parentRect{};
        RectTransform::LayoutInputs inputs{};
    };
    static constexpr int32_t CANVAS_RECT = -1;
    static constexpr int32_t NO_RECT = -2;
    // A transform the walk reached that is not an entry: the canvas's own, or one without a rectangle.
    static constexpr uint32_t NO_ENTRY = ~uint32_t{0};
    static constexpr size_t CANVASES_RESERVED = 512;
    static constexpr size_t ENTRIES_RESERVED = 8;
    static constexpr size_t SCREEN_ENTRIES_RESERVED = 1024;
    static constexpr size_t SLOTS_MADE_AHEAD = 256;
    // The layout list of one canvas, kept in the canvas's slot for as long as the canvas lives.
    // Transforms reached by its walk hold the slot (plus one) and their entry.
    struct LayoutBlock {
        Canvas* canvas = nullptr; // nullptr: a free slot
        RectTransform* rect = nullptr;
        bool listed = false;  // the entries are the walk of the canvas at listedVersion
        bool inOrder = false; // in _order
        bool pending = false; // in _pending
        bool staying = false; // in the order being made (RefreshOrder)
        bool changed = true;  // an input of any entry may have changed since the last pass
        uint64_t listedVersion = 0;
        std::vector<LayoutEntry> entries;
        std::vector<Rect> rects;      // this pass's rectangle of each entry
        std::vector<uint32_t> marked; // entries whose own inputs may have changed since then
    };
    void MakeSlot();
    void TouchBlock(uint32_t slot);
    void MarkEntry(uint32_t slot, uint32_t entry) {
        LayoutBlock& block = _blocks[slot];
        if (entry >= block.entries.size()) return;
        LayoutEntry& e = block.entries[entry];
        if (e.marked) return;
        e.marked = true;
        block.marked.push_back(entry);
        Pend(slot, false);
    }
    // Puts the block on the next pass's list; `changed`: all its entries are to be looked at.
    void Pend(uint32_t slot, bool changed);
    void LayOutBlock(LayoutBlock& block, uint32_t slot);
    void PendCanvasOn(const Transform& transform);
    static void Unlist(LayoutBlock& block);
    // The root canvases active in the hierarchy, in the order of _canvases.
    void RefreshOrder();
    void ListBlock(uint32_t slot);
    void ListChildren(LayoutBlock& block, uint32_t slot, const Transform& parent, int32_t parentEntry);
    // Lays out the entries [begin, end) of one block, skipping those that are as they were.
    static void LayOutEntries(LayoutBlock& block, const Rect& canvasRect, uint32_t begin, uint32_t end);
    void LayOutMarked(LayoutBlock& block, const Rect& canvasRect);
    ClickReport ClickPoint(Button& button, Vec2& point);

    World& _world;
    std::vector<Ref<Canvas>> _canvases;
    std::vector<uint32_t> _canvasSequences; // the sequence of each of _canvases, ascending
    uint32_t _nextSequence = 1;
    std::vector<UiElement> _scratch; // reused by every hit test
    // The elements as CollectVisible walks them, and the runs of them that share a sorting canvas.
    struct Run {
        uint32_t begin;
        uint32_t end;
    };
    mutable std::vector<UiElement> _visited;
    mutable std::vector<Run> _runs;
    std::vector<LayoutBlock> _blocks; // by canvas slot
    std::vector<uint32_t> _freeSlots;
    std::vector<uint32_t> _order;       // slots of the root canvases active in the hierarchy
    std::vector<uint32_t> _lastOrder;   // the order before the last refresh
    std::vector<uint32_t> _screenOrder; // the screen-space ones among them
    std::vector<uint32_t> _pending;     // blocks something touched since the last pass
    std::vector<uint32_t> _working;     // the pending blocks a pass works through
    bool _orderStale = true;            // a canvas came or went since the order was made
    std::vector<uint32_t> _layingOut;   // the marked entries a pass works through
    Ref<Button> _pressed;
    bool _wasHeld = false;
    bool _pressTaken = false;
    bool _pressOverUi = false;
    bool _warnedScreen = false;
};

} // namespace platform
