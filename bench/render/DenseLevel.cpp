/*
 * Fills a world with a fixed, repeatable level: every position, mesh and colour comes from a
 * constant or a loop index, so each build asks for the same scene. Piece makes the mesh objects
 * and Label the floating signs, while BuildDenseLevel places them along z, from the track at 0 to
 * the elevator at 185, and adds a screen canvas at the end. The objects are woken together once
 * they are complete, and the camera is made the main one after that.
 */
#include "DenseLevel.h"

#include "platform/scene/Animator.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/model/MeshNames.h"
#include "render/model/MotionNames.h"
#include "render/model/SpriteNames.h"

#include <fmt/format.h>
#include <string>

namespace bench {

using platform::GameObject;
using platform::Material;
using platform::MeshRenderer;
using platform::Vec3;
using platform::Vec4;
namespace mesh = render::mesh;

namespace {

// The position goes through SetPosition but the scale through SetLocalScale, so a piece with a
// parent is still given level coordinates, as the toppings are. The returned reference lets the
// caller add components or change the renderer.
GameObject& Piece(platform::World& w, std::string_view meshName, Vec3 at, std::vector<Material> materials,
                  Vec3 scale = Vec3(1.0f), platform::Transform* parent = nullptr) {
    GameObject& o = w.CreateObject(std::string(meshName), parent);
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetLocalScale(scale);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.mesh = std::string(meshName);
    r.materials.assign(materials.begin(), materials.end());
    return o;
}

// Transparency is a flag of its own, not derived from the colour's alpha: the gate glass passes
// both an alpha of 0.3 and true.
Material M(const char* name, Vec4 color, bool transparent = false) {
    Material m{name, color};
    m.transparent = transparent;
    return m;
}

void Label(platform::World& w, const std::string& text, Vec3 at) {
    GameObject& board = w.CreateObject("label");
    board.AddComponent<platform::RectTransform>().sizeDelta = {300, 100};
    board.GetTransform().SetPosition(at);
    // Brings the canvas down to level size: 300 by 100 at a scale of 0.01 is 3 by 1.
    board.GetTransform().SetLocalScale(Vec3(0.01f));
    board.AddComponent<platform::Canvas>().space = platform::CanvasSpace::World;
    board.AddComponent<platform::Image>().sprite = std::string(render::sprite::PILL);
    platform::Text& t = board.AddComponent<platform::Text>();
    t.text = text;
    t.fontSize = 64;
}

} // namespace

void BuildDenseLevel(platform::World& w) {
    GameObject& cameraObject = w.CreateObject("camera");
    cameraObject.GetTransform().SetPosition({0, 8, -7});
    cameraObject.GetTransform().SetLocalEulerAngles({38, 0, 0});
    // This reference is used again on the last line, so it has to stay valid while the rest of the
    // level is created.
    platform::Camera& camera = cameraObject.AddComponent<platform::Camera>();
    Piece(w, mesh::FOG, Vec3(0), {M("fog", {0.75f, 0.86f, 1, 1})});
    Piece(w, mesh::CHARACTER, {0, 0, 0}, {M("body", {0.3f, 0.5f, 1, 1}), M("shirt", {1, 0.8f, 0.2f, 1})})
        .GetComponent<MeshRenderer>()
        ->castsShadow = true;

    for (int i = 0; i < 30; ++i) {
        // The step of 5 equals the z scale of the tile; the last of the 30 stands at z = 145.
        Piece(w, mesh::TRACK, {0, 0, 5.0f * static_cast<float>(i)},
              {M("track", {0.9f, 0.8f, 0.95f, 1}), M("side", {0.7f, 0.5f, 0.7f, 1})}, {6, 1, 5});
    }
    // The order matters: the loop below puts toppings on indices 3 to 5, which are the three
    // cakes.
    const std::string_view items[] = {mesh::ITEM_START, mesh::ITEM_FLOUR,  mesh::ITEM_DOUGH,
                                      mesh::CAKE_ROUND, mesh::CAKE_SQUARE, mesh::KING_CAKE};
    const std::string_view toppings[] = {mesh::TOPPING_CREAM, mesh::TOPPING_CREAM2, mesh::TOPPING_CHERRY,
                                         mesh::TOPPING_CHOCOLATE};
    for (int i = 0; i < 300; ++i) {
        // Five lanes from x = -2 to 2, with rows half a unit apart up to z = 151.5. Five lanes
        // against six meshes means each mesh turns up in each lane, the pattern repeating after 30
        // items.
        const float x = static_cast<float>(i % 5) - 2.0f, z = 2.0f + 0.5f * static_cast<float>(i);
        GameObject& item =
            Piece(w, items[i % 6], {x, 0, z}, {M("a", {1, 0.8f, 0.6f, 1}), M("b", {1, 0.6f, 0.7f, 1})});
        item.GetComponent<MeshRenderer>()->castsShadow = true;
        // Half of the items, 150, get a topping as a child object. For i = 9 that is a round cake
        // at x = 2, z = 6.5 with the second cream on it.
        if (i % 6 >= 3)
            Piece(w, toppings[i % 4], {x, 0.41f, z}, {M("t", {1, 1, 1, 1})}, Vec3(1), &item.GetTransform());
    }
    for (int i = 0; i < 12; ++i) {
        // Gates stand from z = 10 to 142. Post, glass and label share the same z, with the glass
        // as the see-through piece.
        const float z = 10.0f + 12.0f * static_cast<float>(i);
        Piece(w, mesh::GATE, {0, 0, z}, {M("post", {1, 1, 1, 1}), M("bar", {0.3f, 0.7f, 1, 1})}, {2, 1, 1});
        Piece(w, mesh::QUAD, {0, 0, z}, {M("glass", {0.5f, 0.8f, 1, 0.3f}, true)}, {5.6f, 2.4f, 1});
        Label(w, fmt::format("CAKE {}", i), {0, 3.5f, z});
    }
    for (int i = 0; i < 30; ++i) {
        // Mesh and side alternate at different rates, 2 and 3, so both kinds of obstacle occur on
        // both sides; 10 stand at x = -2 and 20 at x = 2.
        Piece(w, i % 2 == 0 ? mesh::OBSTACLE_STATIC : mesh::OBSTACLE_DYNAMIC,
              {i % 3 == 0 ? -2.0f : 2.0f, 0, 5.0f * static_cast<float>(i)},
              {M("hazard", {1, 0.8f, 0.1f, 1}), M("stripes", {0.2f, 0.2f, 0.2f, 1})});
    }
    for (int i = 0; i < 120; ++i) {
        GameObject& coin =
            Piece(w, mesh::COIN, {static_cast<float>(i % 3) - 1.0f, 0.3f, 1.2f * static_cast<float>(i)},
                  {M("coin", {1, 0.8f, 0.2f, 1})});
        // Each of the 120 coins has its own animator, which adds animation work to the drawing.
        coin.AddComponent<platform::Animator>().motion = std::string(render::motion::SPIN);
    }
    Piece(w, mesh::FINISH_LINE, {0, 0, 150}, {M("w", {1, 1, 1, 1}), M("k", {0, 0, 0, 1})});
    for (int i = 0; i < 10; ++i) {
        // A staircase of boards, each 0.3 higher and 2 further than the last, ending at y = 2.7
        // and z = 178. The labels repeat the formula with 0.5 added to y, so change both together.
        Piece(w, mesh::BONUS_BOARD, {0, 0.3f * static_cast<float>(i), 160.0f + 2.0f * static_cast<float>(i)},
              {M("board", {0.4f, 0.8f, 0.5f, 1}), M("rim", {1, 1, 1, 1})});
        Label(w, fmt::format("x{}", i + 1),
              {0, 0.5f + 0.3f * static_cast<float>(i), 160.0f + 2.0f * static_cast<float>(i)});
    }
    for (int i = 0; i < 6; ++i)
        Piece(w, mesh::TRAY, {static_cast<float>(i) - 2.5f, 0, 175}, {M("tray", {0.8f, 0.8f, 0.85f, 1})});
    // Two mirrored sides at x = -6 and 6. Subtracting 1.5 centres the four people on their
    // counter: -7.5 to -4.5 on the left.
    for (int i = 0; i < 2; ++i) {
        Piece(w, mesh::CAFE, {i == 0 ? -6.0f : 6.0f, 0, 180},
              {M("w", {1, 0.9f, 0.8f, 1}), M("a", {1, 0.4f, 0.5f, 1})});
        Piece(w, mesh::COUNTER, {i == 0 ? -6.0f : 6.0f, 0, 176}, {M("c", {0.8f, 0.6f, 0.4f, 1})});
        for (int k = 0; k < 4; ++k) {
            Piece(w, mesh::PERSON, {(i == 0 ? -6.0f : 6.0f) + static_cast<float>(k) - 1.5f, 0, 174},
                  {M("clothes", {0.5f, 0.6f, 0.9f, 1}), M("head", {1, 0.85f, 0.7f, 1})});
        }
    }
    Piece(w, mesh::ELEVATOR, {0, 0, 185}, {M("lift", {0.9f, 0.9f, 1, 1})});
    Piece(w, mesh::HAND, {3, 0, 140}, {M("glove", {1, 1, 1, 1})});

    GameObject& screen = w.CreateObject("screen");
    screen.AddComponent<platform::RectTransform>();
    screen.AddComponent<platform::Canvas>();
    for (int i = 0; i < 8; ++i) {
        GameObject& o = w.CreateObject("hud", &screen.GetTransform());
        platform::RectTransform& r = o.AddComponent<platform::RectTransform>();
        r.sizeDelta = {400, 100};
        // The eight entries run down the screen from y = 800 to -600 in steps of 200.
        r.SetAnchoredPosition({0, 800.0f - 200.0f * static_cast<float>(i)});
        o.AddComponent<platform::Image>().sprite = std::string(render::sprite::ROUNDED);
        o.AddComponent<platform::Text>().text = fmt::format("Money {}", 1000 * i);
    }
    // Comes after the last object is created, so that none is left pending when the function
    // returns.
    w.AwakePending();
    camera.SetMain();
}

} // namespace bench
