#pragma once
// The scene's colours and the small helpers every builder dresses its pieces with: materials,
// mesh renderers, UI rectangles, images and labels, and world-space signs.
#include "platform/core/Math.h"
#include "platform/scene/Material.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class GameObject;
class Image;
class MeshRenderer;
class RectTransform;
class Text;
class World;
} // namespace platform

namespace content {

// A world-space canvas is laid out in canvas units; this many make one world unit.
constexpr float CANVAS_UNITS_PER_METRE = 100.0f;

namespace colors {
inline const platform::Vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline const platform::Vec4 INK{0.18f, 0.14f, 0.26f, 1.0f};
inline const platform::Vec4 GOLD{1.0f, 0.8f, 0.2f, 1.0f};
inline const platform::Vec4 MONEY_GREEN{0.32f, 0.82f, 0.42f, 1.0f};
inline const platform::Vec4 HAZARD{1.0f, 0.78f, 0.15f, 1.0f};
inline const platform::Vec4 DANGER{0.95f, 0.3f, 0.32f, 1.0f};
inline const platform::Vec4 SHADE{0.16f, 0.12f, 0.28f, 0.55f};
inline const platform::Vec4 ACCENT{1.0f, 0.42f, 0.55f, 1.0f};
inline const platform::Vec4 SKY_BLUE{0.35f, 0.72f, 1.0f, 1.0f};
// The runner's own blue (its body and limbs; the shop dresses only its shirt).
inline const platform::Vec4 RUNNER_BLUE{0.27f, 0.56f, 0.98f, 1.0f};
} // namespace colors

// The colour of an ingredient gate's tag, and the name its sign shows.
platform::Vec4 GateColor(std::string_view tag);
std::string GateTitle(std::string_view tag);

platform::Material Paint(std::string name, platform::Vec4 color);
platform::Material Glass(std::string name, platform::Vec4 color);
platform::Material Glow(std::string name, platform::Vec4 color);

// A child object with a mesh renderer, placed in its parent's local space. The materials are copied
// into a list the world has spare when it has one.
platform::GameObject& MeshPiece(platform::World& world, std::string_view name, platform::GameObject* parent,
                                std::string_view mesh, std::initializer_list<platform::Material> materials,
                                platform::Vec3 localPosition = platform::Vec3(0.0f),
                                platform::Vec3 localScale = platform::Vec3(1.0f));
platform::GameObject& MeshPiece(platform::World& world, std::string_view name, platform::GameObject* parent,
                                std::string_view mesh, const std::vector<platform::Material>& materials,
                                platform::Vec3 localPosition = platform::Vec3(0.0f),
                                platform::Vec3 localScale = platform::Vec3(1.0f));

// UI rectangles: anchored at one point of the parent, or stretched over the whole parent.
platform::RectTransform& Place(platform::GameObject& object, platform::Vec2 anchor, platform::Vec2 position,
                               platform::Vec2 size);
platform::RectTransform& Stretch(platform::GameObject& object);
platform::GameObject& UiRect(platform::World& world, const std::string& name, platform::GameObject& parent,
                             platform::Vec2 anchor, platform::Vec2 position, platform::Vec2 size);
// An image that lets the pointer through (decoration), or one that catches it (backdrops).
platform::Image& AddImage(platform::GameObject& object, std::string_view sprite, platform::Vec4 color,
                          bool catchesPointer = false);
// A text label filling a child rectangle of the parent.
platform::Text& AddLabel(platform::World& world, platform::GameObject& parent, const std::string& name,
                         const std::string& text, platform::Vec2 size, float fontSize,
                         platform::Vec4 color = colors::WHITE);

// A sign standing in the scene: a world-space canvas of `size` canvas units with a pill behind
// the text, tilted back toward the camera.
platform::GameObject& WorldSign(platform::World& world, const std::string& name, platform::GameObject* parent,
                                const std::string& text, platform::Vec3 localPosition, platform::Vec2 size,
                                platform::Vec4 pillColor, platform::Vec4 textColor);

} // namespace content
