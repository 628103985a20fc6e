#include "platform/ui/UiSystem.h"

#include "platform/core/Assert.h"
#include "platform/core/SameBits.h"
#include "platform/input/Pointer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <limits>
#include <tuple>
#include <type_traits>

namespace platform {

bool operator<(const UiOrder& a, const UiOrder& b) {
    return std::tie(a.space, a.sortOrder, a.canvasSequence, a.drawIndex) <
           std::tie(b.space, b.sortOrder, b.canvasSequence, b.drawIndex);
}

namespace {

constexpr int SCREEN_SPACE = 1;

constexpr int WORLD_SPACE = 0;

void Visit(GameObject& object, Canvas& sorting, Canvas& root, std::vector<UiElement>& out,
           uint32_t& drawIndex) {
    if (!object.ActiveInHierarchy()) return;
    Canvas* sortingHere = &sorting;
    if (Canvas* nested = object.GetComponent<Canvas>(); nested != nullptr && nested != &root) {
        if (!nested->IsEnabled()) return;
        if (nested->overrideSorting) sortingHere = nested;
    }
    if (RectTransform* rect = object.GetComponent<RectTransform>()) {
        const int space = root.space == CanvasSpace::Screen ? SCREEN_SPACE : WORLD_SPACE;
        out.push_back({rect,
                       sortingHere,
                       &root,
                       {space, sortingHere->sortOrder, sortingHere->Sequence(), drawIndex++}});
    }
    for (const Transform* child : object.GetTransform().Children())
        Visit(child->GetGameObject(), *sortingHere, root, out, drawIndex);
}

bool TakesPointer(const GameObject& object) {
    if (object.GetComponent<Button>() != nullptr) return true;
    const Image* image = object.GetComponent<Image>();
    if (image != nullptr && image->IsEnabled() && image->raycastTarget) return true;
    const Text* text = object.GetComponent<Text>();
    return text != nullptr && text->IsEnabled() && text->raycastTarget;
}

enum class Chain { Button, PassThrough, Block };

// The nearest clickable button at or above an object, looking no higher than `top` (nullptr: the
// scene root).
Chain FindButton(GameObject& from, const GameObject* top, Button*& found) {
    bool sawButton = false;
    for (const Transform* t = &from.GetTransform(); t != nullptr; t = t->Parent()) {
        GameObject& object = t->GetGameObject();
        if (Button* button = object.GetComponent<Button>()) {
            sawButton = true;
            if (button->IsClickable()) {
                found = button;
                return Chain::Button;
            }
        }
        if (&object == top) break;
    }
    return sawButton ? Chain::PassThrough : Chain::Block;
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Whether the point (or, on a world-space canvas, the ray through it, in front of the scene's nearest
// collider) falls inside the element's rectangle.
bool Hits(const UiElement& element, Vec2 screenPoint, const Ray* ray, float sceneLimit) {
    Vec2 local(0.0f);
    if (element.order.space == SCREEN_SPACE) {
        if (!element.rect->LocalPointFromScreen(screenPoint, local)) return false;
    } else {
        float distance = 0.0f;
        if (ray == nullptr || !element.rect->LocalPointFromRay(*ray, local, distance)) return false;
        if (distance > sceneLimit) return false;
    }
    return element.rect->LocalRect().Contains(local);
}

} // namespace

UiSystem::UiSystem(World& world) : _world(world) {
    // Room for the largest screen (the shop with its tiles), so that opening it allocates nothing.
    _scratch.reserve(1024);
    _visited.reserve(1024);
    _runs.reserve(CANVASES_RESERVED);
    // Every gate's sign is a canvas: room for two levels' signs and the pop-ups beside them.
    _blocks.reserve(CANVASES_RESERVED);
    _freeSlots.reserve(CANVASES_RESERVED);
    _canvases.reserve(CANVASES_RESERVED);
    _canvasSequences.reserve(CANVASES_RESERVED);
    _order.reserve(CANVASES_RESERVED);
    _lastOrder.reserve(CANVASES_RESERVED);
    _screenOrder.reserve(16);
    _pending.reserve(CANVASES_RESERVED);
    _working.reserve(CANVASES_RESERVED);
    _layingOut.reserve(1024);
    // Slots made up front, the first given first: a pop-up's canvas coming in the middle of a run
    // takes one with room for its list rather than making one.
    for (size_t i = 0; i < SLOTS_MADE_AHEAD; ++i)
        MakeSlot();
    for (size_t i = SLOTS_MADE_AHEAD; i-- > 0;)
        _freeSlots.push_back(static_cast<uint32_t>(i));
}

// A slot keeps its room when its canvas goes, for the next one; a new slot has room for a small
// canvas (a sign, a pop-up).
void UiSystem::MakeSlot() {
    LayoutBlock& made = _blocks.emplace_back();
    made.entries.reserve(ENTRIES_RESERVED);
    made.rects.reserve(ENTRIES_RESERVED);
    made.marked.reserve(ENTRIES_RESERVED);
}

UiSystem::~UiSystem() = default;

Button* UiSystem::PressedButton() const {
    return _pressed.Get();
}

// ---------------------------------------------------------------- canvases and layout

void UiSystem::Register(Canvas& canvas) {
    canvas._sequence = _nextSequence++;
    _canvases.push_back(Ref<Canvas>(canvas));
    _canvasSequences.push_back(canvas._sequence);
    if (_freeSlots.empty()) {
        canvas._slot = static_cast<uint32_t>(_blocks.size());
        MakeSlot();
    } else {
        canvas._slot = _freeSlots.back();
        _freeSlots.pop_back();
    }
    _world.CountCanvas(canvas.GetGameObject(), 1);
    LayoutBlock& block = _blocks[canvas._slot];
    block.canvas = &canvas;
    block.rect = canvas.GetComponent<RectTransform>();
    block.inOrder = false;
    Unlist(block);
    Pend(canvas._slot, true);
    // With no canvas below it, it changes no other canvas's place: it only joins the order, last
    // as in _canvases, when it is a root and shown.
    const GameObject& object = canvas.GetGameObject();
    if (_orderStale || object._canvasesBelow != 1) {
        _orderStale = true;
    } else if (object.ActiveInHierarchy() && canvas.IsRoot()) {
        block.inOrder = true;
        _order.push_back(canvas._slot);
        if (canvas.space == CanvasSpace::Screen) _screenOrder.push_back(canvas._slot);
    }
}

void UiSystem::Unregister(Canvas& canvas) {
    // The canvases are listed as they came, so by sequence: a search halves its way to this one
    // rather than reading every sign of the level that came before a pop-up.
    const auto seq = std::lower_bound(_canvasSequences.begin(), _canvasSequences.end(), canvas._sequence);
    if (seq != _canvasSequences.end() && *seq == canvas._sequence) {
        _canvases.erase(_canvases.begin() + (seq - _canvasSequences.begin()));
        _canvasSequences.erase(seq);
    }
    // With no canvas below it, it changes no other canvas's place: it only leaves the order.
    if (!_orderStale && canvas.GetGameObject()._canvasesBelow == 1) {
        if (_blocks[canvas._slot].inOrder) {
            // An order that is not stale lists live canvases only, in the order of _canvases.
            const auto inOrder = std::lower_bound(
                _order.begin(), _order.end(), canvas._sequence,
                [this](uint32_t slot, uint32_t s) { return _blocks[slot].canvas->_sequence < s; });
            BAKELINE_ASSERT(inOrder != _order.end() && *inOrder == canvas._slot,
                            "a canvas in the order is missing from it");
            _order.erase(inOrder);
            const auto screen = std::find(_screenOrder.begin(), _screenOrder.end(), canvas._slot);
            if (screen != _screenOrder.end()) _screenOrder.erase(screen);
        }
    } else {
        _orderStale = true;
    }
    _world.CountCanvas(canvas.GetGameObject(), -1);
    LayoutBlock& block = _blocks[canvas._slot];
    block.canvas = nullptr;
    block.rect = nullptr;
    block.inOrder = false;
    Unlist(block);
    _freeSlots.push_back(canvas._slot);
}

bool UiSystem::ScreenUsable(Vec2 screenSize) {
    if (Finite(screenSize) && screenSize.x > 0.0f && screenSize.y > 0.0f) {
        _warnedScreen = false;
        return true;
    }
    const bool minimised = screenSize.x == 0.0f || screenSize.y == 0.0f;
    if (!minimised && !_warnedScreen) {
        _world.GetLog().Warning(fmt::format(
            "UI: screen size {} x {} is not a positive finite size; the canvases keep their last layout",
            screenSize.x, screenSize.y));
        _warnedScreen = true;
    }
    return false;
}

void UiSystem::CanvasChanged() {
    _orderStale = true;
}

void UiSystem::ComponentAttached(const Component& component) {
    WalkChanged(component.GetTransform());
    // Created canvases count themselves; one still being built already makes those below it nested.
    const GameObject& object = component.GetGameObject();
    if (object._canvasesBelow > 0 && object.GetComponent<Canvas>() == &component) _orderStale = true;
}

void UiSystem::TouchBlock(uint32_t slot) {
    Canvas* canvas = _blocks[slot].canvas;
    if (canvas == nullptr) return;
    ++canvas->_version;
    Pend(slot, false);
}

// The entries keep their room: a canvas listed again takes nothing from the heap.
void UiSystem::Unlist(LayoutBlock& block) {
    block.listed = false;
    block.changed = true;
    block.entries.clear();
    block.rects.clear();
    block.marked.clear();
}

// Which canvases are roots and active changes only with a canvas coming or going, or a subtree
// holding one switched or moved.
void UiSystem::RefreshOrder() {
    if (!_orderStale) return;
    _lastOrder.swap(_order);
    _order.clear();
    _screenOrder.clear();
    for (const Ref<Canvas>& ref : _canvases) {
        Canvas* canvas = ref.Get();
        if (canvas == nullptr || !canvas->GetGameObject().ActiveInHierarchy() || !canvas->IsRoot()) continue;
        _blocks[canvas->_slot].staying = true;
        _order.push_back(canvas->_slot);
        if (canvas->space == CanvasSpace::Screen) _screenOrder.push_back(canvas->_slot);
    }
    for (const uint32_t slot : _lastOrder) {
        LayoutBlock& block = _blocks[slot];
        if (block.staying) continue;
        block.inOrder = false;
        // One that went under another canvas had its subtree walked, and so claimed, by that one.
        if (block.canvas != nullptr && !block.canvas->IsRoot()) Unlist(block);
    }
    for (const uint32_t slot : _order) {
        LayoutBlock& block = _blocks[slot];
        block.staying = false;
        if (block.inOrder) continue;
        block.inOrder = true;
        Pend(slot, true); // one coming back has missed the passes while it was away
    }
    _orderStale = false;
}

// The walk the layout pass repeats for one root canvas: its subtree depth first, leaving out
// inactive objects and what is under them. Laying out moves transforms only, so the list stays
// right for as long as the canvas's version does.
void UiSystem::ListBlock(uint32_t slot) {
    LayoutBlock& block = _blocks[slot];
    block.entries.clear();
    block.marked.clear();
    if (block.canvas->space == CanvasSpace::Screen && block.entries.capacity() < SCREEN_ENTRIES_RESERVED) {
        // A screen's list grows as its panels come (the win screen, the coins' flight): room for
        // the largest now, while the scene starts.
        block.entries.reserve(SCREEN_ENTRIES_RESERVED);
        block.rects.reserve(SCREEN_ENTRIES_RESERVED);
        block.marked.reserve(SCREEN_ENTRIES_RESERVED);
    }
    const Transform& root = block.canvas->GetTransform();
    root._layoutListing = slot + 1;
    root._layoutEntry = NO_ENTRY;
    ListChildren(block, slot, root, CANVAS_RECT);
    block.rects.resize(block.entries.size());
    block.listedVersion = block.canvas->_version;
    block.listed = true;
    block.changed = true;
}

void UiSystem::ListChildren(LayoutBlock& block, uint32_t slot, const Transform& parent, int32_t parentEntry) {
    for (const Transform* child : parent.Children()) {
        if (!child->GetGameObject().ActiveSelf()) continue;
        child->_layoutListing = slot + 1;
        if (RectTransform* rect = child->GetGameObject().GetComponent<RectTransform>()) {
            const auto entry = static_cast<int32_t>(block.entries.size());
            block.entries.push_back({rect, parentEntry});
            child->_layoutEntry = static_cast<uint32_t>(entry);
            ListChildren(block, slot, *child, entry);
            block.entries[static_cast<size_t>(entry)].end = static_cast<uint32_t>(block.entries.size());
        } else {
            child->_layoutEntry = NO_ENTRY;
            ListChildren(block, slot, *child, NO_RECT);
        }
    }
}

void UiSystem::LayOut() {
    const Vec2 screenSize = _world.Input().screenSize;
    const bool fit = ScreenUsable(screenSize);
    RefreshOrder();
    // Fitting a root canvas reads nothing that laying out another one writes, so all are fitted
    // first; a fit that changes a canvas's rectangle marks the layout through its fields.
    if (fit) {
        for (const uint32_t slot : _screenOrder)
            _blocks[slot].canvas->FitScreen(screenSize);
    }
    // Only the blocks that something touched are looked at; a steady frame looks at none.
    _working.swap(_pending);
    for (const uint32_t slot : _working)
        LayOutBlock(_blocks[slot], slot);
    _working.clear();
}

void UiSystem::Pend(uint32_t slot, bool changed) {
    LayoutBlock& block = _blocks[slot];
    block.changed = block.changed || changed;
    if (block.pending) return;
    block.pending = true;
    _pending.push_back(slot);
}

void UiSystem::LayOutBlock(LayoutBlock& block, uint32_t slot) {
    if (block.inOrder) {
        if (!block.listed || block.listedVersion != block.canvas->_version) ListBlock(slot);
        if (block.changed) {
            LayOutEntries(block, block.rect->LocalRect(), 0, static_cast<uint32_t>(block.entries.size()));
        } else if (!block.marked.empty()) {
            LayOutMarked(block, block.rect->LocalRect());
        }
        block.changed = false;
    }
    // The pass's own placements marked entries again; they are recorded in the entries already. A
    // block out of the order is looked at whole when it comes back (RefreshOrder).
    for (const uint32_t entry : block.marked)
        block.entries[entry].marked = false;
    block.marked.clear();
    block.pending = false;
}

// Only the subtrees of the marked entries can differ from the last pass: an entry outside them
// has its inputs and its parent's rectangle as they were, and the full pass would skip it.
void UiSystem::LayOutMarked(LayoutBlock& block, const Rect& canvasRect) {
    _layingOut.swap(block.marked); // the pass marks entries as it places them
    std::sort(_layingOut.begin(), _layingOut.end());
    uint32_t done = 0; // entries below this have been looked at in this pass
    for (const uint32_t entry : _layingOut) {
        block.entries[entry].marked = false;
        if (entry < done) continue; // under an entry laid out already
        const uint32_t end = block.entries[entry].end;
        LayOutEntries(block, canvasRect, entry, end);
        done = end;
    }
    _layingOut.clear();
}

void UiSystem::LayOutEntries(LayoutBlock& block, const Rect& canvasRect, uint32_t begin, uint32_t end) {
    for (uint32_t i = begin; i < end; ++i) {
        LayoutEntry& entry = block.entries[i];
        const Rect parentRect = entry.parent >= 0             ? block.rects[static_cast<size_t>(entry.parent)]
                                : entry.parent == CANVAS_RECT ? canvasRect
                                                              : Rect{};
        const RectTransform::LayoutInputs inputs = entry.rect->Inputs();
        if (entry.laidOut && SameBits(entry.parentRect, parentRect) && SameBits(entry.inputs, inputs))
            continue; // as it was after its last layout: nothing to do, the same rectangle
        block.rects[i] = entry.rect->LayOut(parentRect);
        entry.laidOut = true;
        entry.parentRect = parentRect;
        entry.inputs = entry.rect->Inputs();
    }
}

void UiSystem::RectChanged(const RectTransform& rect) {
    const Transform& transform = rect.GetTransform();
    const uint32_t slot = transform._layoutListing - 1;
    if (slot < _blocks.size()) {
        LayoutBlock& block = _blocks[slot];
        const uint32_t entry = transform._layoutEntry;
        // A transform may hold the place of a walk it is no longer part of.
        if (entry < block.entries.size() && block.entries[entry].rect == &rect) {
            MarkEntry(slot, entry);
            return;
        }
    }
    // Not on a list: it is read only as the rectangle of a root canvas or of a root canvas's parent.
    PendCanvasOn(transform);
    for (const Transform* child : transform.Children())
        PendCanvasOn(*child);
}

void UiSystem::PendCanvasOn(const Transform& transform) {
    const Canvas* canvas = transform.GetGameObject().GetComponent<Canvas>();
    // One not created yet is looked at whole when it is (Register).
    if (canvas != nullptr && canvas->_sequence != 0) Pend(canvas->_slot, true);
}

void UiSystem::CollectVisible(std::vector<UiElement>& out) const {
    _visited.clear();
    uint32_t drawIndex = 0;
    for (const Ref<Canvas>& ref : _canvases) {
        Canvas* canvas = ref.Get();
        if (canvas == nullptr || !canvas->IsActiveAndEnabled() || !canvas->IsRoot()) continue;
        Visit(canvas->GetGameObject(), *canvas, *canvas, _visited, drawIndex);
    }
    // The walk gives the elements in runs that share a sorting canvas, and so all of their order
    // but the drawIndex, which rises along the walk: the runs do not overlap, and put in order by
    // their first elements they give the sorted list. A walk holds few runs (one per canvas but
    // for those that a nested canvas's own sort order splits).
    _runs.clear();
    for (uint32_t i = 0; i < _visited.size(); ++i) {
        if (i == 0 || _visited[i].canvas != _visited[i - 1].canvas) _runs.push_back({i, i});
        _runs.back().end = i + 1;
    }
    std::sort(_runs.begin(), _runs.end(), [this](const Run& a, const Run& b) {
        return _visited[a.begin].order < _visited[b.begin].order;
    });
    out.clear();
    for (const Run& run : _runs)
        out.insert(out.end(), _visited.begin() + run.begin, _visited.begin() + run.end);
}

// ---------------------------------------------------------------- hit testing

PointerTarget UiSystem::TargetAt(Vec2 screenPoint) {
    PointerTarget target;
    const Camera* camera = Camera::Main(_world);
    Ray ray;
    RaycastHit hit;
    bool colliderHit = false;
    if (camera != nullptr) {
        ray = camera->ScreenPointToRay(screenPoint, _world.Input().screenSize);
        colliderHit = _world.Physics().Raycast(ray, camera->farClip, hit) && hit.collider != nullptr;
    }
    const float sceneLimit = colliderHit ? hit.distance : std::numeric_limits<float>::infinity();
    if (TargetAmongElements(screenPoint, camera != nullptr ? &ray : nullptr, sceneLimit, target))
        return target;
    if (colliderHit) TargetOnCollider(hit.collider->GetGameObject(), target);
    return target;
}

bool UiSystem::TargetAmongElements(Vec2 screenPoint, const Ray* ray, float sceneLimit,
                                   PointerTarget& target) {
    CollectVisible(_scratch);
    for (auto it = _scratch.rbegin(); it != _scratch.rend(); ++it) {
        GameObject& object = it->rect->GetGameObject();
        if (!TakesPointer(object) || !Hits(*it, screenPoint, ray, sceneLimit)) continue;
        Button* button = nullptr;
        const Chain chain = FindButton(object, &it->rootCanvas->GetGameObject(), button);
        if (chain == Chain::PassThrough) continue;
        target.button = button;
        target.blocker = chain == Chain::Block ? &object : nullptr;
        target.overScreenUi = it->order.space == SCREEN_SPACE;
        return true;
    }
    return false;
}

void UiSystem::TargetOnCollider(GameObject& object, PointerTarget& target) {
    Button* button = nullptr;
    switch (FindButton(object, nullptr, button)) {
    case Chain::Button:
        target.button = button;
        break;
    case Chain::Block:
        target.blocker = &object;
        break;
    case Chain::PassThrough:
        break; // nothing beyond the nearest collider is looked at
    }
}

// ---------------------------------------------------------------- routing

void UiSystem::Route(const PointerState& pointer) {
    LayOut();
    _pressTaken = false;
    _pressOverUi = false;
    // A release that ends a press of an earlier frame comes before a new press of this frame.
    if (pointer.wentUp && _wasHeld) Release(pointer.position);
    if (pointer.wentDown) Press(pointer.position);
    if (pointer.wentDown && pointer.wentUp && !pointer.held) Release(pointer.position);
    _wasHeld = pointer.held;
}

void UiSystem::Press(Vec2 position) {
    const PointerTarget target = TargetAt(position);
    _pressOverUi = target.overScreenUi;
    _pressed = target.button;
    _pressTaken = target.button != nullptr;
}

void UiSystem::Release(Vec2 position) {
    Button* pressed = _pressed.Get();
    _pressed.Reset();
    if (pressed == nullptr) return;
    if (TargetAt(position).button == pressed) pressed->RunClickListeners();
}

// ---------------------------------------------------------------- programmatic clicks

ClickReport UiSystem::ClickPoint(Button& button, Vec2& point) {
    const GameObject& object = button.GetGameObject();
    const Vec2 screenSize = _world.Input().screenSize;
    const RectTransform* rect = button.GetComponent<RectTransform>();
    const Canvas* root = rect != nullptr ? Canvas::RootOf(object) : nullptr;
    if (root != nullptr && root->space == CanvasSpace::Screen) {
        if (rect->ScreenRect().IsEmpty())
            return {ClickResult::Hidden, fmt::format("'{}' has no area on screen", object.name)};
        const Vec3 centre = object.GetTransform().TransformPoint(Vec3(rect->LocalRect().Center(), 0.0f));
        point = {centre.x, centre.y};
    } else {
        const Camera* camera = Camera::Main(_world);
        if (camera == nullptr)
            return {ClickResult::OffScreen, fmt::format("no main camera looks at '{}'", object.name)};
        const Vec3 centre = rect != nullptr
                                ? object.GetTransform().TransformPoint(Vec3(rect->LocalRect().Center(), 0.0f))
                                : object.GetTransform().Position();
        const Vec3 projected = camera->WorldToScreenPoint(centre, screenSize);
        if (projected.z <= 0.0f)
            return {ClickResult::OffScreen, fmt::format("'{}' is behind the camera", object.name)};
        point = {projected.x, projected.y};
    }
    if (!Rect{Vec2(0.0f), screenSize}.Contains(point)) {
        return {ClickResult::OffScreen,
                fmt::format("'{}' is off the screen at ({:.0f}, {:.0f})", object.name, point.x, point.y)};
    }
    return {};
}

ClickReport UiSystem::CanClick(Button& button) {
    LayOut();
    const GameObject& object = button.GetGameObject();
    if (!object.ActiveInHierarchy())
        return {ClickResult::Hidden, fmt::format("'{}' is not active in the hierarchy", object.name)};
    if (!Canvas::AllOn(object))
        return {ClickResult::Hidden, fmt::format("'{}' is on a canvas that is switched off", object.name)};
    if (!button.IsEnabled())
        return {ClickResult::Disabled, fmt::format("the button of '{}' is disabled", object.name)};
    if (!button.interactable)
        return {ClickResult::NotInteractable, fmt::format("'{}' is not interactable", object.name)};
    if (!button.IsActiveAndEnabled())
        return {ClickResult::Disabled,
                fmt::format("the button of '{}' has not been created yet", object.name)};

    const bool sceneButton = button.GetComponent<RectTransform>() == nullptr;
    if (sceneButton && Camera::Main(_world) == nullptr) return {};
    Vec2 point(0.0f);
    if (ClickReport where = ClickPoint(button, point); !where.Clicked()) return where;

    const PointerTarget target = TargetAt(point);
    // A scene button the ray does not reach (its object's position outside its box) is not covered.
    if (target.button == &button || (sceneButton && target.button == nullptr && target.blocker == nullptr))
        return {};
    const GameObject* cover = target.button != nullptr ? &target.button->GetGameObject() : target.blocker;
    if (cover == nullptr)
        return {ClickResult::Covered, fmt::format("the pointer does not reach '{}'", object.name)};
    return {ClickResult::Covered, fmt::format("'{}' is covered by '{}'", object.name, cover->name)};
}

ClickReport UiSystem::Click(Button& button) {
    ClickReport report = CanClick(button);
    if (report.Clicked()) button.RunClickListeners();
    return report;
}

} // namespace platform
