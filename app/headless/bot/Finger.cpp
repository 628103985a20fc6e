/*
 * Turns a button into a screen point where a press would reach it, and sends presses, moves and
 * releases to the world's pointer input. Tap is complete in itself, while steering runs as Press,
 * any number of Drags, then Lift, with the held state and last position kept between calls.
 */
#include "app/headless/bot/Finger.h"

#include "platform/physics/BoxCollider.h"
#include "platform/scene/Camera.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace app {

using namespace platform;

bool Finger::TapPoint(World& world, Button& button, Vec2& point) {
    if (!button.IsClickable()) return false;
    UiSystem& ui = world.Ui();
    // Layout is brought up to date first, since the rectangles and the hit test below depend on
    // it.
    ui.LayOut();
    const GameObject& object = button.GetGameObject();
    const RectTransform* rect = button.GetComponent<RectTransform>();
    const Canvas* root = rect != nullptr ? Canvas::RootOf(object) : nullptr;
    const Vec2 screen = world.Input().screenSize;
    if (root != nullptr && root->space == CanvasSpace::Screen) {
        const Rect area = rect->ScreenRect();
        if (area.IsEmpty()) return false;
        const Vec3 centre = object.GetTransform().TransformPoint(Vec3(rect->LocalRect().Center(), 0.0f));
        // Under a screen-space canvas the transformed centre is already in pixels, so no camera is
        // involved.
        point = {centre.x, centre.y};
    } else {
        const Camera* camera = Camera::Main(world);
        if (camera == nullptr) return false;
        Vec3 centre = object.GetTransform().Position();
        if (rect != nullptr) {
            centre = object.GetTransform().TransformPoint(Vec3(rect->LocalRect().Center(), 0.0f));
        } else if (const BoxCollider* box = object.GetComponent<BoxCollider>()) {
            centre = box->WorldBox().center; // the ray must meet the box the button answers to
        }
        const Vec3 projected = camera->WorldToScreenPoint(centre, screen);
        // A point at or behind the camera can still project to plausible x and y, so depth is
        // tested first.
        if (projected.z <= 0.0f) return false;
        point = {projected.x, projected.y};
    }
    if (!Rect{Vec2(0.0f), screen}.Contains(point)) return false;
    return ui.TargetAt(point).button == &button;
}

bool Finger::Tap(World& world, Button& button) {
    Vec2 point(0.0f);
    // The point goes to a local, so a refused tap leaves the finger's position as it was.
    if (_down || !TapPoint(world, button, point)) return false;
    world.Input().Down(point);
    world.Input().Up(point);
    _position = point;
    return true;
}

void Finger::Press(World& world, Vec2 at) {
    _down = true;
    _position = at;
    world.Input().Down(at);
}

void Finger::Drag(World& world, float dx) {
    if (!_down || dx == 0.0f) return;
    // The position adds up over drags, so Lift releases where the last move ended.
    _position.x += dx;
    world.Input().Move(_position);
}

void Finger::Lift(World& world) {
    if (!_down) return;
    _down = false;
    world.Input().Up(_position);
}

} // namespace app
