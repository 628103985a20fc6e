/*
 * Resolves gate tags to a colour and a title, and assembles materials, mesh objects, UI rectangles
 * and world-space signs from plain values. The helpers build on one another: Glass and Glow start
 * from Paint, both MeshPiece overloads end in Piece, and WorldSign combines AddImage with
 * AddLabel, which goes through UiRect to Place. New objects go into the world that is passed in,
 * and the scene helpers return references to what they made or changed, so a caller can go on
 * adjusting it.
 */
#include "content/Looks.h"

#include "game/GateLooks.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/model/SpriteNames.h"

#include <span>

namespace content {

using platform::GameObject;
using platform::Material;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

// A tag without a look falls back to the money green instead of failing.
Vec4 GateColor(std::string_view tag) {
    const game::gates::GateLook* look = game::gates::LookOf(tag);
    return look != nullptr ? look->color : colors::MONEY_GREEN;
}

// A tag without a look becomes its own title, so a missing entry shows up as the raw tag.
std::string GateTitle(std::string_view tag) {
    const game::gates::GateLook* look = game::gates::LookOf(tag);
    return look != nullptr ? std::string(look->title) : std::string(tag);
}

Material Paint(std::string name, Vec4 color) {
    Material m;
    m.name = std::move(name);
    m.color = color;
    return m;
}

// The flag sets no opacity by itself: the colour passes through unchanged, so its alpha has to
// come from the caller, like the 0.55 in colors::SHADE.
Material Glass(std::string name, Vec4 color) {
    Material m = Paint(std::move(name), color);
    m.transparent = true;
    return m;
}

Material Glow(std::string name, Vec4 color) {
    Material m = Paint(std::move(name), color);
    m.emissive = true;
    return m;
}

namespace {

// Shared end of both MeshPiece overloads. A null parent makes a root object, whose local position
// and scale then count in world space.
GameObject& Piece(platform::World& world, std::string_view name, GameObject* parent, std::string_view mesh,
                  std::span<const Material> materials, Vec3 localPosition, Vec3 localScale) {
    GameObject& object = world.CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
    object.GetTransform().SetLocalPosition(localPosition);
    object.GetTransform().SetLocalScale(localScale);
    platform::MeshRenderer& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.materials.assign(materials.begin(), materials.end());
    return object;
}

} // namespace

GameObject& MeshPiece(platform::World& world, std::string_view name, GameObject* parent,
                      std::string_view mesh, std::initializer_list<Material> materials, Vec3 localPosition,
                      Vec3 localScale) {
    // The span only borrows the initializer list's storage, which is enough because Piece copies
    // the materials before it returns.
    return Piece(world, name, parent, mesh, std::span<const Material>(materials.begin(), materials.size()),
                 localPosition, localScale);
}

GameObject& MeshPiece(platform::World& world, std::string_view name, GameObject* parent,
                      std::string_view mesh, const std::vector<Material>& materials, Vec3 localPosition,
                      Vec3 localScale) {
    return Piece(world, name, parent, mesh, materials, localPosition, localScale);
}

// Reuses the rectangle an object already has, so a second call moves or resizes it. With both
// anchors on one point the parent's size adds nothing and sizeDelta is the whole size: (200, 80)
// gives 200 by 80 whatever the parent measures.
platform::RectTransform& Place(GameObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
    platform::RectTransform* rect = object.GetComponent<platform::RectTransform>();
    if (rect == nullptr) rect = &object.AddComponent<platform::RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return *rect;
}

// With the anchors on opposite corners sizeDelta is a difference from the parent's size, so zero
// makes the two match. The position is reset too, in case Place had set an offset before.
platform::RectTransform& Stretch(GameObject& object) {
    platform::RectTransform* rect = object.GetComponent<platform::RectTransform>();
    if (rect == nullptr) rect = &object.AddComponent<platform::RectTransform>();
    rect->anchorMin = Vec2(0.0f);
    rect->anchorMax = Vec2(1.0f);
    rect->sizeDelta = Vec2(0.0f);
    rect->SetAnchoredPosition(Vec2(0.0f));
    return *rect;
}

GameObject& UiRect(platform::World& world, const std::string& name, GameObject& parent, Vec2 anchor,
                   Vec2 position, Vec2 size) {
    GameObject& object = world.CreateObject(name, &parent.GetTransform());
    Place(object, anchor, position, size);
    return object;
}

platform::Image& AddImage(GameObject& object, std::string_view sprite, Vec4 color, bool catchesPointer) {
    platform::Image& image = object.AddComponent<platform::Image>();
    image.sprite = std::string(sprite);
    image.color = color;
    image.raycastTarget = catchesPointer;
    return image;
}

// Anchor 0.5 without an offset centres the label on its parent. Since shrinkToFit is on, fontSize
// acts as the largest size, not a fixed one.
platform::Text& AddLabel(platform::World& world, GameObject& parent, const std::string& name,
                         const std::string& text, Vec2 size, float fontSize, Vec4 color) {
    GameObject& object = UiRect(world, name, parent, Vec2(0.5f), Vec2(0.0f), size);
    platform::Text& label = object.AddComponent<platform::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.shrinkToFit = true;
    return label;
}

GameObject& WorldSign(platform::World& world, const std::string& name, GameObject* parent,
                      const std::string& text, Vec3 localPosition, Vec2 size, Vec4 pillColor,
                      Vec4 textColor) {
    GameObject& sign = world.CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
    sign.AddComponent<platform::RectTransform>().sizeDelta = size;
    sign.GetTransform().SetLocalPosition(localPosition);
    // Brings canvas units down to world units: a size of 250 by 80 stands 2.5 by 0.8 units large
    // under an unscaled parent.
    sign.GetTransform().SetLocalScale(Vec3(1.0f / CANVAS_UNITS_PER_METRE));
    // Leaning back a little so that the camera, which looks down on the track, reads it square.
    sign.GetTransform().SetLocalEulerAngles({12.0f, 0.0f, 0.0f});
    sign.AddComponent<platform::Canvas>().space = platform::CanvasSpace::World;
    AddImage(sign, render::sprite::PILL, pillColor);
    // The font takes 62 percent of the sign's height, which leaves a margin inside the pill: a
    // height of 80 gives 49.6.
    AddLabel(world, sign, name + "Text", text, size, size.y * 0.62f, textColor);
    return sign;
}

} // namespace content
