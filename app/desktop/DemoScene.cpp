/*
 * Builds the small demo level and then hangs meshes, materials and screen widgets on the objects
 * that the level already holds. The constructor does all the dressing, in steps that find their
 * targets by component, by child index or by object name, so those must match what the small scene
 * creates. Afterwards the caller drives it frame by frame: Start leaves the start state, Pilot
 * moves the finger, and Step advances the world. The end line, the item list and the player's
 * first position also feed the progress figures on the play screen.
 */
#include "app/desktop/DemoScene.h"

#include "app/desktop/DemoDressing.h"
#include "game/flow/GameManager.h"
#include "game/stack/StackableCube.h"
#include "game/stack/Stacker.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "render/MeshNames.h"
#include "render/MotionNames.h"
#include "render/SpriteNames.h"

#include <algorithm>
#include <string>

namespace app {

using platform::GameObject;
using platform::Material;
using platform::MeshRenderer;
using platform::RectTransform;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

namespace {

// The track runs past both ends of the play area: the items lie from z 92 to 125 and the end line
// is at 140.
constexpr float TRACK_START_Z = 70.0f;
constexpr float TRACK_END_Z = 170.0f;
constexpr float TILE_LENGTH = 5.0f;
constexpr float TRACK_WIDTH = 6.0f;
// A world-space canvas is laid out in canvas units; this many make one world unit.
constexpr float CANVAS_UNITS_PER_METRE = 100.0f;
// Shared by the camera and the gain pop-ups, so that the pop-ups' text stays parallel to the view;
// change it here and both follow.
constexpr float CAMERA_PITCH = 38.0f;

// One fog colour per level, soft and light so that the track stands out.
const Vec4 LEVEL_FOG[10] = {{0.74f, 0.86f, 1.0f, 1.0f},  {1.0f, 0.84f, 0.8f, 1.0f},
                            {0.8f, 0.95f, 0.86f, 1.0f},  {0.95f, 0.86f, 1.0f, 1.0f},
                            {1.0f, 0.93f, 0.76f, 1.0f},  {0.78f, 0.93f, 0.98f, 1.0f},
                            {1.0f, 0.8f, 0.9f, 1.0f},    {0.86f, 0.9f, 0.8f, 1.0f},
                            {0.84f, 0.84f, 0.98f, 1.0f}, {0.98f, 0.88f, 0.84f, 1.0f}};

Material Mat(const char* name, Vec4 color) {
    Material m;
    m.name = name;
    m.color = color;
    return m;
}

// Items come in rows of three, 3 units apart: i = 0 to 2 at x -1, 3 to 5 at x +1, and so on, with
// z from 92 to 125. The list must stay sorted by rising z, since Pilot takes the first entry ahead
// of the player as the nearest.
std::vector<content::ItemPlacement> DemoItems() {
    std::vector<content::ItemPlacement> items;
    for (int i = 0; i < 12; ++i) {
        const float x = (i / 3) % 2 == 0 ? -1.0f : 1.0f; // pairs of lanes the player has to steer to
        items.push_back({{x, 0.4f, 92.0f + 3.0f * static_cast<float>(i)}});
    }
    return items;
}

// Pins the rectangle to a single point of its parent. With both anchors equal, sizeDelta is the
// full size and position is the offset from that point, so a negative y under an anchor of y 1
// moves down from the top edge. An existing RectTransform is reused.
RectTransform& Place(GameObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) rect = &object.AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return *rect;
}

// Makes the rectangle cover its parent exactly: the anchors span 0 to 1 and a zero sizeDelta adds
// no margin.
RectTransform& Stretch(GameObject& object) {
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) rect = &object.AddComponent<RectTransform>();
    rect->anchorMin = Vec2(0.0f);
    rect->anchorMax = Vec2(1.0f);
    rect->sizeDelta = Vec2(0.0f);
    rect->SetAnchoredPosition(Vec2(0.0f));
    return *rect;
}

// Adds a purely decorative picture; raycastTarget is off so that it is no target for the pointer.
platform::Image& AddImage(GameObject& object, std::string_view sprite, Vec4 color) {
    platform::Image& image = object.AddComponent<platform::Image>();
    image.sprite = std::string(sprite);
    image.color = color;
    image.raycastTarget = false;
    return image;
}

// The look of each of an item's six model slots and of the cake forms' topping slots.
struct SlotLook {
    std::string_view mesh;
    std::vector<Material> materials;
};

// The position in this list is the child index of the slot on the item, so reordering entries puts
// a look on another slot. The materials of an entry are likewise given in order, one per part of
// the mesh.
std::vector<SlotLook> SlotLooks() {
    return {
        {render::mesh::ITEM_START,
         {Mat("egg", {1.0f, 0.95f, 0.84f, 1}), Mat("cup", {0.98f, 0.45f, 0.52f, 1})}},
        {render::mesh::ITEM_FLOUR,
         {Mat("sack", {0.97f, 0.93f, 0.84f, 1}), Mat("string", {0.72f, 0.5f, 0.32f, 1})}},
        {render::mesh::ITEM_DOUGH,
         {Mat("dough", {1.0f, 0.86f, 0.62f, 1}), Mat("board", {0.78f, 0.52f, 0.32f, 1})}},
        {render::mesh::CAKE_ROUND,
         {Mat("sponge", {0.98f, 0.74f, 0.45f, 1}), Mat("frosting", {1.0f, 0.62f, 0.76f, 1})}},
        {render::mesh::KING_CAKE,
         {Mat("sponge", {0.98f, 0.76f, 0.5f, 1}), Mat("icing", {1.0f, 0.97f, 0.95f, 1}),
          Mat("gold", {1.0f, 0.8f, 0.2f, 1})}},
        {render::mesh::CAKE_SQUARE,
         {Mat("cocoa", {0.62f, 0.36f, 0.26f, 1}), Mat("cream", {1.0f, 0.95f, 0.88f, 1})}},
    };
}

// Indexed by the topping's child index under a slot, in the same way. Some meshes repeat on
// purpose of the index: entries 2, 3 and 6 are all the cherry, and entries 0 and 5 differ only in
// the cream's colour.
std::vector<SlotLook> ToppingLooks() {
    const Material cream = Mat("cream", {1.0f, 0.98f, 0.94f, 1});
    const Material pink = Mat("pink cream", {1.0f, 0.72f, 0.82f, 1});
    const Material cherry = Mat("cherry", {0.92f, 0.1f, 0.2f, 1});
    const Material stem = Mat("stem", {0.35f, 0.62f, 0.22f, 1});
    const Material chocolate = Mat("chocolate", {0.42f, 0.22f, 0.12f, 1});
    return {
        {render::mesh::TOPPING_CREAM, {cream}},         {render::mesh::TOPPING_CREAM2, {pink}},
        {render::mesh::TOPPING_CHERRY, {cherry, stem}}, {render::mesh::TOPPING_CHERRY, {cherry, stem}},
        {render::mesh::TOPPING_CHOCOLATE, {chocolate}}, {render::mesh::TOPPING_CREAM, {pink}},
        {render::mesh::TOPPING_CHERRY, {cherry, stem}},
    };
}

// A "+2" that floats up where an item joins the stack; the stacker scales and destroys it.
platform::ObjectTemplate GainPopUp() {
    // The template keeps a root at scale 1 with the canvas as its child. The stacker can then
    // scale the root without overwriting the canvas's own 1/100 scale, which turns 160 by 90
    // canvas units into 1.6 by 0.9 world units.
    return platform::ObjectTemplate("GainPopUp", [](platform::World& w) -> GameObject& {
        GameObject& root = w.CreateObject("GainPopUp");
        GameObject& canvasObject = w.CreateObject("PopUpCanvas", &root.GetTransform());
        canvasObject.AddComponent<RectTransform>().sizeDelta = {160.0f, 90.0f};
        canvasObject.AddComponent<platform::Canvas>().space = platform::CanvasSpace::World;
        canvasObject.GetTransform().SetLocalScale(Vec3(1.0f / CANVAS_UNITS_PER_METRE));
        canvasObject.GetTransform().SetLocalEulerAngles({CAMERA_PITCH, 0.0f, 0.0f});
        platform::Text& text = canvasObject.AddComponent<platform::Text>();
        text.text = "+2";
        text.fontSize = 44.0f;
        text.color = {1.0f, 0.86f, 0.2f, 1.0f};
        return root;
    });
}

} // namespace

// _items is declared before _scene in the class and so is built first; the level template reads
// it, which makes that declaration order matter.
DemoScene::DemoScene()
    : _items(DemoItems()), _scene({content::LevelTemplate("Demo level", _items, END_LINE_Z)}) {
    platform::World& w = _scene.world;
    // Stops at the shorter of the two lists, since LEVEL_FOG has ten entries and the manager may
    // hold another number of materials.
    for (size_t i = 0; i < _scene.gameManager->fogMaterial.size() && i < 10; ++i) {
        _scene.gameManager->fogMaterial[i].color = LEVEL_FOG[i];
    }
    SetFog(LEVEL_FOG[0]);
    _scene.camera->GetTransform().SetLocalEulerAngles({CAMERA_PITCH, 0.0f, 0.0f});
    // Has to be set before an item is stacked, as the stacker takes its pop-ups from this
    // template.
    _scene.stacker->numPrefab = GainPopUp();
    DressTrack();
    DressPlayer();
    DressItems();
    DressScreens();
    // Comes after all the dressing, so that the components added above are in place and linked by
    // then.
    w.AwakePending();
}

void DemoScene::SetFog(Vec4 color) {
    GameObject* fog = _scene.gameManager->fog.Get();
    if (fog == nullptr) return;
    MeshRenderer* renderer = fog->GetComponent<MeshRenderer>();
    // Changes a copy of the first material and hands it back, so everything but the colour is
    // kept. A new "fog" material is made only when the renderer has none.
    Material m = renderer->materials.empty() ? Mat("fog", color) : renderer->materials.front();
    m.color = color;
    renderer->SetMaterial(m);
}

// Adds a renderer and no game component or collider, so whatever is built with it is scenery. The
// mesh name is read up to its terminating zero, so it must be a terminated string.
GameObject& DemoScene::Piece(const char* name, const char* mesh, Vec3 position, Vec3 scale) {
    GameObject& object = _scene.world.CreateObject(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(scale);
    object.AddComponent<MeshRenderer>().mesh = mesh;
    return object;
}

void DemoScene::DressTrack() {
    const Material top = Mat("track", {0.92f, 0.78f, 0.94f, 1});
    const Material topAlt = Mat("track light", {0.95f, 0.83f, 0.96f, 1});
    const Material side = Mat("track side", {0.7f, 0.45f, 0.72f, 1});
    int tile = 0;
    // Gives 20 tiles, from 70 up to 170 in steps of 5. Each is placed by its centre, half a length
    // further on: the first at z 72.5, the last at 167.5. The tile number alternates the two top
    // colours so that movement can be seen.
    for (float z = TRACK_START_Z; z < TRACK_END_Z; z += TILE_LENGTH, ++tile) {
        GameObject& t = Piece("Track", render::mesh::TRACK.data(), {0.0f, 0.0f, z + TILE_LENGTH * 0.5f},
                              {TRACK_WIDTH, 1.0f, TILE_LENGTH});
        t.GetComponent<MeshRenderer>()->materials = {tile % 2 == 0 ? top : topAlt, side};
    }
    // A gate with its name standing above it, its glass in the arch.
    GameObject& gate =
        Piece("FlourGate", render::mesh::GATE.data(), {0.0f, 0.0f, 101.0f}, {2.0f, 1.0f, 1.0f});
    gate.GetComponent<MeshRenderer>()->materials = {Mat("post", {0.98f, 0.98f, 1.0f, 1}),
                                                    Mat("bar", {0.35f, 0.72f, 1.0f, 1})};
    GameObject& glass =
        Piece("GateGlass", render::mesh::QUAD.data(), {0.0f, 0.0f, 101.0f}, {5.6f, 2.45f, 1.0f});
    // An alpha of 0.3 goes together with the transparent flag set below; the two belong together.
    Material glassMaterial = Mat("gate glass", {0.45f, 0.78f, 1.0f, 0.3f});
    glassMaterial.transparent = true;
    glass.GetComponent<MeshRenderer>()->materials = {glassMaterial};

    GameObject& board = _scene.world.CreateObject("GateLabel");
    // A world-space canvas stands where its transform puts it; the rectangle only gives its size.
    board.AddComponent<RectTransform>().sizeDelta = {360.0f, 110.0f};
    // The sign stands in the plane of the gate, z 101, and is 3.6 by 1.1 world units once scaled
    // by 1/100.
    board.GetTransform().SetPosition({0.0f, 3.55f, 101.0f});
    board.GetTransform().SetLocalScale(Vec3(1.0f / CANVAS_UNITS_PER_METRE));
    board.GetTransform().SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
    board.AddComponent<platform::Canvas>().space = platform::CanvasSpace::World;
    AddImage(board, render::sprite::PILL, {0.2f, 0.55f, 0.95f, 1.0f});
    Label(board, "FLOUR", {360.0f, 110.0f}, 72.0f, Vec4(1.0f));

    // Obstacles aside the lanes, coins that spin, the finish strip and a café booth beyond it.
    for (float z : {113.0f, 131.0f}) {
        // Each block stands on the side away from the items: at z 113 it is at x +2.3 while the
        // items there are at -1, and at z 131 it is at -2.3 after the last row at +1.
        GameObject& block = Piece("Obstacle", render::mesh::OBSTACLE_STATIC.data(),
                                  {z > 120.0f ? -2.3f : 2.3f, 0.0f, z}, {1.2f, 0.9f, 0.6f});
        block.GetComponent<MeshRenderer>()->materials = {Mat("hazard", {1.0f, 0.8f, 0.15f, 1}),
                                                         Mat("stripes", {0.2f, 0.18f, 0.26f, 1})};
        block.GetComponent<MeshRenderer>()->castsShadow = true;
    }
    // The coins lie on the centre line between the lanes, from z 118 to 125.5.
    for (int i = 0; i < 6; ++i) {
        GameObject& coin = Piece("Coin", render::mesh::COIN.data(),
                                 {0.0f, 0.35f, 118.0f + 1.5f * static_cast<float>(i)}, Vec3(1.0f));
        coin.GetComponent<MeshRenderer>()->materials = {Mat("coin", {1.0f, 0.78f, 0.18f, 1})};
        coin.GetComponent<MeshRenderer>()->castsShadow = true;
        coin.AddComponent<platform::Animator>().motion = std::string(render::motion::SPIN);
    }
    // Uses the same constant as the level's end and the progress bar, so the strip, the level and
    // a full bar agree.
    GameObject& finish =
        Piece("FinishLine", render::mesh::FINISH_LINE.data(), {0.0f, 0.0f, END_LINE_Z}, Vec3(1.0f));
    finish.GetComponent<MeshRenderer>()->materials = {Mat("white", {1, 1, 1, 1}),
                                                      Mat("ink", {0.2f, 0.2f, 0.3f, 1})};
    GameObject& cafe = Piece("Cafe", render::mesh::CAFE.data(), {-5.5f, -0.5f, 150.0f}, Vec3(1.2f));
    cafe.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    cafe.GetComponent<MeshRenderer>()->materials = {Mat("walls", {1.0f, 0.93f, 0.86f, 1}),
                                                    Mat("awning", {1.0f, 0.45f, 0.55f, 1}),
                                                    Mat("counter", {0.78f, 0.55f, 0.38f, 1})};
}

// The mesh goes on the body object, while positions elsewhere in this class are read from the
// player object.
void DemoScene::DressPlayer() {
    MeshRenderer& body = _scene.body->AddComponent<MeshRenderer>();
    body.mesh = render::mesh::CHARACTER;
    body.materials = {Mat("body", {0.27f, 0.56f, 0.98f, 1}), Mat("skin shirt", {1.0f, 0.8f, 0.22f, 1})};
    body.castsShadow = true;
}

// Finds the items by their StackableCube, so the level must be built before this runs. Only
// components are added while walking Objects(); creating an object inside the loop would change
// the list being walked.
void DemoScene::DressItems() {
    const std::vector<SlotLook> slots = SlotLooks();
    const std::vector<SlotLook> toppings = ToppingLooks();
    for (const auto& object : _scene.world.Objects()) {
        if (object->GetComponent<game::StackableCube>() == nullptr) continue;
        platform::Transform& item = object->GetTransform();
        // Bounded by both the children and the looks, so a surplus child stays undressed and a
        // missing one is not reached for.
        for (int i = 0; i < item.ChildCount() && i < static_cast<int>(slots.size()); ++i) {
            GameObject& slot = item.Child(i)->GetGameObject();
            // The item's centre is its collider's; the meshes stand on their base.
            slot.GetTransform().SetLocalPosition({0.0f, -0.4f, 0.0f});
            MeshRenderer& look = slot.AddComponent<MeshRenderer>();
            look.mesh = std::string(slots[static_cast<size_t>(i)].mesh);
            look.materials = slots[static_cast<size_t>(i)].materials;
            look.castsShadow = true;
            // Height of the slot's upper surface, on which its toppings stand; the king cake is
            // the tall one. Toppings are children of the slot, so this is measured from the mesh's
            // base and not from the item's centre.
            const float top = slots[static_cast<size_t>(i)].mesh == render::mesh::KING_CAKE ? 1.0f : 0.41f;
            for (int k = 0; k < slot.GetTransform().ChildCount() && k < static_cast<int>(toppings.size());
                 ++k) {
                GameObject& topping = slot.GetTransform().Child(k)->GetGameObject();
                topping.GetTransform().SetLocalPosition({0.0f, top, 0.0f});
                MeshRenderer& t = topping.AddComponent<MeshRenderer>();
                t.mesh = std::string(toppings[static_cast<size_t>(k)].mesh);
                t.materials = toppings[static_cast<size_t>(k)].materials;
            }
        }
    }
}

// Centres the text on its parent; the object is returned so that a caller can shift it or keep its
// Text for later updates.
GameObject& DemoScene::Label(GameObject& parent, const char* text, Vec2 size, float fontSize, Vec4 color) {
    GameObject& object = _scene.world.CreateObject(std::string(text) + " label", &parent.GetTransform());
    Place(object, Vec2(0.5f), Vec2(0.0f), size);
    platform::Text& t = object.AddComponent<platform::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    return object;
}

// The screens are looked up by name and used at once, so the scene must contain objects with
// exactly these names. What a widget is parented to decides when it shows: children of a screen
// come and go with it, while those of Panels stay.
void DemoScene::DressScreens() {
    platform::World& w = _scene.world;
    GameObject& panels = *w.Find("Panels");
    Stretch(panels);
    panels.AddComponent<platform::Canvas>();
    GameObject& start = *w.Find("StartScreen");
    GameObject& play = *w.Find("PlayScreen");
    Stretch(start);
    Stretch(play);
    for (GameObject* screen : {w.Find("WinScreen"), w.Find("LoseScreen")})
        Stretch(*screen);

    // The level number on both screens, at the top.
    for (platform::Text* label : {_scene.levelLabel, _scene.levelLabel2}) {
        Place(label->GetGameObject(), {0.5f, 1.0f}, {0.0f, -130.0f}, {700.0f, 120.0f});
        label->fontSize = 84.0f;
        label->color = Vec4(1.0f);
    }

    // Start: a pill under the thumb.
    GameObject& hint = w.CreateObject("TapToStart", &start.GetTransform());
    Place(hint, {0.5f, 0.0f}, {0.0f, 360.0f}, {620.0f, 150.0f});
    AddImage(hint, render::sprite::PILL, {1.0f, 0.42f, 0.55f, 1.0f});
    Label(hint, "TAP TO START", {620.0f, 150.0f}, 64.0f, Vec4(1.0f));

    // The money of the level, top right, on every screen.
    GameObject& money = w.CreateObject("MoneyPanel", &panels.GetTransform());
    Place(money, {1.0f, 1.0f}, {-190.0f, -340.0f}, {300.0f, 100.0f});
    AddImage(money, render::sprite::PILL, {0.16f, 0.12f, 0.28f, 0.55f});
    GameObject& coin = w.CreateObject("MoneyCoin", &money.GetTransform());
    Place(coin, {0.0f, 0.5f}, {50.0f, 0.0f}, {76.0f, 76.0f});
    AddImage(coin, render::sprite::CIRCLE, {1.0f, 0.8f, 0.2f, 1.0f});
    GameObject& moneyText = Label(money, "0", {190.0f, 100.0f}, 60.0f, Vec4(1.0f));
    // Moves the text right to clear the coin. With centred pivots the coin covers 12 to 88 of the
    // panel's 300 units and the text 95 to 285.
    moneyText.GetComponent<RectTransform>()->SetAnchoredPosition({40.0f, 0.0f});
    moneyText.GetComponent<platform::Text>()->alignment = platform::TextAlignment::MiddleLeft;

    // Play: the run's progress as a bar under the level number, the stack as a donut.
    GameObject& bar = w.CreateObject("Progress", &play.GetTransform());
    Place(bar, {0.5f, 1.0f}, {0.0f, -225.0f}, {560.0f, 36.0f});
    AddImage(bar, render::sprite::PILL, {0.16f, 0.12f, 0.28f, 0.35f});
    platform::Slider& slider = bar.AddComponent<platform::Slider>();
    GameObject& fill = w.CreateObject("Fill", &bar.GetTransform());
    RectTransform& fillRect = Stretch(fill);
    AddImage(fill, render::sprite::PILL, {0.45f, 0.9f, 0.55f, 1.0f});
    // DemoDressing sets only the slider's value; this link is what ties that value to the Fill
    // picture.
    slider.fillRect = &fillRect;
    GameObject& donut = w.CreateObject("Donut", &play.GetTransform());
    Place(donut, {0.0f, 1.0f}, {140.0f, -340.0f}, {140.0f, 140.0f});
    AddImage(donut, render::sprite::RING, {0.16f, 0.12f, 0.28f, 0.35f});
    GameObject& donutFill = w.CreateObject("DonutFill", &donut.GetTransform());
    Stretch(donutFill);
    // The same ring is drawn twice: a faint full one as the background, and this one stretched
    // over it, filled clockwise or not from the top by the stacked share.
    platform::Image& ring = AddImage(donutFill, render::sprite::RING, {1.0f, 0.55f, 0.7f, 1.0f});
    ring.type = platform::ImageType::Filled;
    ring.fillMethod = platform::FillMethod::Radial360;
    ring.fillOrigin = platform::FillOrigin::Top;
    GameObject& donutLabel = Label(donut, "0", {140.0f, 140.0f}, 56.0f, Vec4(1.0f));

    DemoDressing& dressing = panels.AddComponent<DemoDressing>();
    dressing.moneyLabel = moneyText.GetComponent<platform::Text>();
    dressing.progress = &slider;
    dressing.donut = &ring;
    dressing.donutLabel = donutLabel.GetComponent<platform::Text>();
    // Read before any step has been taken, so it is the place where the run begins and the bar
    // starts at zero.
    dressing.startZ = _scene.player->GetTransform().Position().z;
    dressing.endZ = END_LINE_Z;
    dressing.itemCount = static_cast<int>(_items.size());
}

void DemoScene::Start() {
    // Acts only in the start state, so repeated taps during or after a run do nothing.
    if (!Started()) _scene.gameManager->Playing();
}

bool DemoScene::Started() const {
    // True for every state but start, and so still true once a run has ended.
    return _scene.gameManager->State != game::GameStatus::start;
}

// Meant to be called once per frame before Step, because each call moves the finger by a limited
// amount. The pointer's screenSize must be set before the first call, which derives the touch
// point from it; the finger then stays down.
void DemoScene::Pilot() {
    platform::Pointer& pointer = _scene.world.Input();
    if (!_fingerDown) {
        _finger = pointer.screenSize * Vec2(0.5f, 0.3f);
        pointer.Down(_finger);
        _fingerDown = true;
    }
    const Vec3 p = _scene.player->GetTransform().Position();
    float wanted = p.x;
    for (const content::ItemPlacement& item : _items) {
        // An item counts as passed from half a unit before it: the one at z 92 is dropped once the
        // player reaches 91.5, which leaves time to turn to the next lane. With no item left,
        // wanted stays at p.x and the finger rests.
        if (item.position.z > p.z + 0.5f) {
            wanted = item.position.x;
            break;
        }
    }
    // The step is proportional to the distance and capped at 10 pixels: 0.1 units off gives 6, and
    // anything beyond about 0.17 gives 10. Small errors thus get small corrections.
    _finger.x += std::clamp((wanted - p.x) * 60.0f, -10.0f, 10.0f);
    pointer.Move(_finger);
}

} // namespace app
