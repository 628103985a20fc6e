/*
 * Makes the templates of the feedback effects and of the flying UI pieces. Each function returns
 * an ObjectTemplate around a lambda that builds a fresh object in the world it is given, so
 * nothing is created until the template is instantiated. What the lambda needs from the call is
 * captured by value, since the template outlives the call. The mesh effects list their pieces and
 * share PiecesTemplate, the scene text hangs on a world-space canvas, and the UI pieces are plain
 * rectangles with images.
 */
#include "content/PopUpBuilder.h"

#include "content/Looks.h"
#include "game/Places.h"
#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/model/MeshNames.h"
#include "render/model/MotionNames.h"
#include "render/model/SpriteNames.h"

#include <string>
#include <vector>

namespace content {

using platform::GameObject;
using platform::ObjectTemplate;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;
using platform::World;

namespace {

// The run's camera looks down at 31 degrees; pop-ups lean back as far so they read square.
constexpr float CAMERA_PITCH = game::places::RUN_CAMERA_PITCH;

void Spin(GameObject& object, std::string_view motion, float speed) {
    platform::Animator& animator = object.AddComponent<platform::Animator>();
    animator.motion = motion;
    animator.speed = speed;
}

// A mesh child of an effect, its name and material made once with the template: effects are built
// anew every time one plays.
struct PieceLook {
    std::string name;
    // A view owns no text, and the piece lives as long as its template, so the name must outlive
    // both.
    std::string_view mesh;
    std::vector<platform::Material> materials;
    Vec3 position;
    Vec3 scale;
};

// An effect made of mesh pieces under one root, spun by a motion.
ObjectTemplate PiecesTemplate(const std::string& name, std::vector<PieceLook> pieces, std::string_view motion,
                              float speed) {
    // The pieces are moved into the lambda, which only reads them, so each instance is built from
    // the same list after the caller's vector is gone.
    return ObjectTemplate(name, [name, pieces = std::move(pieces), motion, speed](World& w) -> GameObject& {
        GameObject& root = w.CreateObject(name);
        for (const PieceLook& piece : pieces)
            MeshPiece(w, piece.name, &root, piece.mesh, piece.materials, piece.position, piece.scale);
        // An empty motion means no Animator at all, and the speed is then unused; the bowl is
        // built this way.
        if (!motion.empty()) Spin(root, motion, speed);
        return root;
    });
}

// The world-space canvas of a text pop-up, leaning back to face the run's camera.
void PopUpCanvas(GameObject& canvas, const platform::Quat& lean) {
    canvas.AddComponent<platform::RectTransform>().sizeDelta = {180.0f, 90.0f};
    canvas.AddComponent<platform::Canvas>().space = platform::CanvasSpace::World;
    // The canvas is laid out in canvas units and shrunk to metres here, so its 180 by 90 becomes
    // 180 and 90 divided by CANVAS_UNITS_PER_METRE in the scene.
    canvas.GetTransform().SetLocalScale(Vec3(1.0f / CANVAS_UNITS_PER_METRE));
    canvas.GetTransform().SetLocalRotation(lean);
}

} // namespace

ObjectTemplate WorldTextPopUp(const std::string& name, const std::string& text, Vec4 color) {
    // Pop-ups come and go all through a run: their strings and their lean are made once, with the
    // template.
    const platform::Quat lean = platform::math::FromEuler({CAMERA_PITCH, 0.0f, 0.0f});
    auto build = [name, canvasName = name + "Canvas", text, color, lean](World& w) -> GameObject& {
        GameObject& root = w.CreateObject(name);
        // The lean and the shrinking go on this child, so the root's own transform stays free for
        // whoever places the pop-up.
        GameObject& canvas = w.CreateObject(canvasName, &root.GetTransform());
        PopUpCanvas(canvas, lean);
        platform::Text& label = canvas.AddComponent<platform::Text>();
        label.text = text;
        label.fontSize = 56.0f;
        label.color = color;
        return root;
    };
    return ObjectTemplate(name, std::move(build));
}

ObjectTemplate FlourPuffTemplate() {
    const Vec3 puffs[] = {{0.0f, 0.0f, 0.0f},
                          {0.3f, 0.15f, 0.1f},
                          {-0.28f, 0.1f, -0.1f},
                          {0.1f, 0.32f, -0.2f},
                          {-0.12f, 0.28f, 0.22f}};
    std::vector<PieceLook> pieces;
    // The index names each puff and also shrinks it by 0.04 a step: puff 0 is 0.32 wide and puff 4
    // is 0.16. A longer list would reach zero size at index 8.
    int i = 0;
    for (const Vec3& p : puffs) {
        pieces.push_back({"Puff" + std::to_string(i),
                          render::mesh::SPHERE,
                          {Glass("flour dust", {1.0f, 0.98f, 0.92f, 0.8f})},
                          p,
                          Vec3(0.32f - 0.04f * static_cast<float>(i))});
        ++i;
    }
    return PiecesTemplate("zerna", std::move(pieces), render::motion::PULSE, 2.0f);
}

ObjectTemplate BowlTemplate() {
    std::vector<PieceLook> pieces;
    pieces.push_back({"Bowl",
                      render::mesh::CYLINDER,
                      {Paint("bowl", {0.98f, 0.55f, 0.62f, 1.0f})},
                      Vec3(0.0f),
                      {0.7f, 0.25f, 0.7f}});
    pieces.push_back({"Batter",
                      render::mesh::SPHERE,
                      {Paint("batter", {1.0f, 0.9f, 0.7f, 1.0f})},
                      {0.0f, 0.2f, 0.0f},
                      {0.55f, 0.2f, 0.55f}});
    return PiecesTemplate("miska", std::move(pieces), {}, 0.0f);
}

ObjectTemplate BurstTemplate() {
    const Vec3 bits[] = {{0.3f, 0.1f, 0.0f},  {-0.3f, 0.2f, 0.1f},   {0.0f, 0.4f, -0.2f},
                         {0.15f, 0.0f, 0.3f}, {-0.2f, 0.05f, -0.3f}, {0.05f, 0.55f, 0.15f}};
    std::vector<PieceLook> pieces;
    int i = 0;
    for (const Vec3& p : bits) {
        // Even pieces take the hazard colour and odd ones the danger colour, so the six splinters
        // split three and three.
        const Vec4 color = i % 2 == 0 ? colors::HAZARD : colors::DANGER;
        pieces.push_back(
            {"Bit" + std::to_string(i), render::mesh::CUBE, {Paint("splinter", color)}, p, Vec3(0.16f)});
        ++i;
    }
    return PiecesTemplate("fxDestroyObjStatic", std::move(pieces), render::motion::SPIN, 3.0f);
}

ObjectTemplate MoneyIconTemplate() {
    return ObjectTemplate("moneyForSell", [](World& w) -> GameObject& {
        GameObject& icon = w.CreateObject("moneyForSell");
        icon.AddComponent<platform::RectTransform>().sizeDelta = {64.0f, 64.0f};
        AddImage(icon, render::sprite::CIRCLE, colors::GOLD);
        AddLabel(w, icon, "Dollar", "$", {64.0f, 64.0f}, 44.0f, colors::INK);
        return icon;
    });
}

ObjectTemplate PricePopUpTemplate(const std::string& name, int amount) {
    // The plus sign is joined to the number as it is, so 20 reads "+20"; the amount is meant to be
    // a gain, as a negative one would read "+-20".
    return ObjectTemplate(
        name, [name, textName = name + "Text", text = "+" + std::to_string(amount)](World& w) -> GameObject& {
            // The game shows it at a scale of 100: this is 260 x 100 canvas units on screen.
            GameObject& popUp = w.CreateObject(name);
            popUp.AddComponent<platform::RectTransform>().sizeDelta = {2.6f, 1.0f};
            AddImage(popUp, render::sprite::PILL, colors::MONEY_GREEN);
            // The font size is in the same small units as the rectangle, so at the scale of 100 it
            // comes to 64 units on a pill 100 high.
            AddLabel(w, popUp, textName, text, {2.6f, 1.0f}, 0.64f);
            return popUp;
        });
}

ObjectTemplate CoinTemplate() {
    return ObjectTemplate("Coin", [](World& w) -> GameObject& {
        GameObject& coin = w.CreateObject("Coin");
        coin.AddComponent<platform::RectTransform>().sizeDelta = {58.0f, 58.0f};
        AddImage(coin, render::sprite::CIRCLE, colors::GOLD);
        // The 44-unit ring in the middle of the 58-unit disc leaves a border of 7 units of gold
        // all round.
        GameObject& rim = UiRect(w, "CoinRim", coin, Vec2(0.5f), Vec2(0.0f), {44.0f, 44.0f});
        AddImage(rim, render::sprite::RING, {0.9f, 0.6f, 0.1f, 1.0f});
        return coin;
    });
}

} // namespace content
