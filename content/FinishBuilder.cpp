/*
 * Builds the finish area under one root object. The floor comes first, then the triggers along the
 * run, the elevator with its boards and money display, and last the trays. Most places are
 * constants, so no level data is needed. SceneParts carries state both ways: the builders read the
 * world and movement data from it and write back the objects that other code needs, such as the
 * finish line and the hand. That makes the order matter, because the last step passes on a hand
 * that the elevator step has stored.
 */
#include "content/FinishBuilder.h"

#include "content/LevelBuilder.h"
#include "content/Looks.h"
#include "game/Tags.h"
#include "game/finish/FinalBonus.h"
#include "game/finish/FinalBonusBoard.h"
#include "game/finish/FinalBonusMoney.h"
#include "game/finish/FinishRandomUI.h"
#include "game/finish/FinishRun.h"
#include "game/flow/GameManager.h"
#include "game/player/StopBeforeFinish.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/model/MeshNames.h"
#include "render/model/MotionNames.h"

namespace content {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;
using platform::World;

namespace {

// Across the track only: wider, they would stand between the finish camera and the café buttons.
const Vec3 ACROSS_THE_TRACK{2.0f * TRACK_HALF_WIDTH + 0.4f, 4.0f, 1.0f};
// The board text is parented under this scale, so sizes and offsets inside it have to be divided
// by it to come out as intended.
constexpr Vec3 BOARD_TEXT_SCALE = game::places::BOARD_TEXT_REST_SCALE;
// The boards' looks stand this far left of the way up.
constexpr float BOARD_LOOK_X = -1.15f;

// There are fewer colours than boards, so the list is read in a cycle: with five colours and ten
// boards, the first and the sixth board are both pink.
const Vec4 BOARD_COLORS[] = {{1.0f, 0.55f, 0.65f, 1},
                             {1.0f, 0.75f, 0.35f, 1},
                             {0.55f, 0.85f, 0.5f, 1},
                             {0.45f, 0.75f, 1.0f, 1},
                             {0.75f, 0.55f, 1.0f, 1}};

// The place is set with SetPosition after parenting, so it is a world position, unlike the boards
// and zones, which are placed relative to their parent. The tag may be empty when the component
// alone is enough to identify the trigger.
GameObject& Trigger(World& w, const std::string& name, const std::string& tag, Vec3 at, Vec3 size,
                    GameObject& parent) {
    GameObject& object = w.CreateObject(name, &parent.GetTransform());
    object.tag = tag;
    object.GetTransform().SetPosition(at);
    platform::BoxCollider& box = object.AddComponent<platform::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    return object;
}

// A label on a world-space canvas that keeps its letters square under a parent scaled (sx, sy).
platform::Text& FlatLabel(World& w, const std::string& name, GameObject& parent, Vec2 size, float fontSize,
                          Vec3 localScale, const std::string& text, Vec4 color) {
    GameObject& canvas = w.CreateObject(name, &parent.GetTransform());
    canvas.AddComponent<platform::RectTransform>().sizeDelta = size;
    canvas.AddComponent<platform::Canvas>().space = platform::CanvasSpace::World;
    canvas.GetTransform().SetLocalScale(localScale);
    platform::Text& label = canvas.AddComponent<platform::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.shrinkToFit = true;
    return label;
}

void BuildFloor(World& w, GameObject& area) {
    // The floor piece is placed by its middle, hence the start plus half the length. It begins
    // exactly where the level's own floor stops, so moving either constant keeps the two joined.
    const float length = FINISH_FLOOR_END_Z - FINISH_AREA_START_Z;
    MeshPiece(w, "FinishFloor", &area, render::mesh::TRACK,
              {Paint("finish floor", {0.98f, 0.9f, 0.97f, 1.0f}),
               Paint("finish side", {0.62f, 0.45f, 0.66f, 1.0f})},
              {0.0f, 0.0f, FINISH_AREA_START_Z + length * 0.5f}, {2.0f * TRACK_HALF_WIDTH, 1.0f, length});
    // Each meadow is 40 wide and centred 20 beyond the track's edge, so its inner edge meets the
    // track. The width and the height of -0.05 match the level's meadow, which keeps the seam
    // between them unseen.
    for (float side : {-1.0f, 1.0f}) {
        MeshPiece(w, "FinishMeadow", &area, render::mesh::PLANE,
                  {Paint("finish meadow", {0.6f, 0.86f, 0.52f, 1.0f})},
                  {side * (TRACK_HALF_WIDTH + 20.0f), -0.05f, FINISH_AREA_START_Z + 45.0f},
                  {40.0f, 1.0f, 90.0f});
    }
    // Fills the track's width behind the floor's end: centred 15 past 194 and 30 long, it runs
    // from 194 to 224.
    MeshPiece(w, "FinishBackdrop", &area, render::mesh::PLANE,
              {Paint("finish meadow", {0.6f, 0.86f, 0.52f, 1.0f})},
              {0.0f, -0.05f, FINISH_FLOOR_END_Z + 15.0f}, {2.0f * TRACK_HALF_WIDTH, 1.0f, 30.0f});
}

// Places the four triggers the player meets in order: the finish line at 150, the stop at 157, the
// second bonus at 170 and the third at the elevator. Three of them carry the same FinalBonus
// component and differ in their tag, so a tag must not be changed or shared by accident.
void BuildTriggers(SceneParts& parts, GameObject& area) {
    World& w = parts.world;
    GameObject& finish =
        Trigger(w, "Finish", game::tags::FINISH, {0.0f, 1.0f, FINISH_LINE_Z}, ACROSS_THE_TRACK, area);
    finish.AddComponent<game::FinalBonus>();
    MeshPiece(w, "FinishStrip", &area, render::mesh::FINISH_LINE,
              {Paint("finish white", colors::WHITE), Paint("finish ink", colors::INK)},
              {0.0f, 0.01f, FINISH_LINE_Z});
    GameObject& arch = MeshPiece(w, "FinishArch", &area, render::mesh::GATE,
                                 {Paint("finish post", colors::WHITE), Paint("finish bar", colors::ACCENT)},
                                 {0.0f, 0.0f, FINISH_LINE_Z + 0.4f}, {2.2f, 1.3f, 1.0f});
    arch.GetComponent<platform::MeshRenderer>()->castsShadow = true;
    WorldSign(w, "FinishSign", &area, "FINISH", {0.0f, 4.4f, FINISH_LINE_Z + 0.4f}, {420.0f, 110.0f},
              colors::ACCENT, colors::WHITE);

    // This trigger has no tag: its StopBeforeFinish component does the work, with the movement
    // data taken from the scene parts.
    GameObject& stop = Trigger(w, "StopBeforeFinish", "", {0.0f, 1.0f, STOP_Z}, ACROSS_THE_TRACK, area);
    stop.AddComponent<game::StopBeforeFinish>().movementData = parts.movement;
    // The trigger box is 1 deep, so it starts at 156.5. The mark covers 156.0 to 156.2, which puts
    // it just in front of the place where the trigger begins.
    MeshPiece(w, "StopMark", &area, render::mesh::PLANE, {Paint("stop mark", {1.0f, 0.85f, 0.3f, 1.0f})},
              {0.0f, 0.01f, STOP_Z - 0.9f}, {2.0f * TRACK_HALF_WIDTH, 1.0f, 0.2f});
    Trigger(w, "FinalBonus2", game::tags::FINAL_BONUS2, {0.0f, 1.0f, FINAL_BONUS2_Z}, ACROSS_THE_TRACK, area)
        .AddComponent<game::FinalBonus>();
    // A cube of 2 around the elevator spot instead of a wall across the track. Raising its centre
    // by 1 puts the bottom of the box level with the spot.
    GameObject& bonus3 = Trigger(w, "FinalBonus3", game::tags::FINAL_BONUS3,
                                 ELEVATOR_SPOT + Vec3(0.0f, 1.0f, 0.0f), Vec3(2.0f), area);
    bonus3.AddComponent<game::FinalBonus>();
    parts.finishLine = &finish;
    parts.finalBonus3 = &bonus3;
}

void BuildBoards(World& w, GameObject& elevator) {
    for (int i = 0; i < BOARD_COUNT; ++i) {
        GameObject& board = w.CreateObject("BonusBoard" + std::to_string(i + 1), &elevator.GetTransform());
        // Heights are relative to the elevator, which stands at height 0, so they are world
        // heights too: the first board is at 3.4 and the tenth at 3.4 + 4 * 9 = 39.4.
        board.GetTransform().SetLocalPosition({0.0f, BOARD_BASE + BOARD_STEP * static_cast<float>(i), 0.0f});
        board.GetTransform().SetLocalScale(game::places::BOARD_REST_SCALE);
        platform::BoxCollider& box = board.AddComponent<platform::BoxCollider>();
        box.isTrigger = true;
        box.size = {2.0f, 2.1f, 2.0f};
        board.AddComponent<game::FinalBonusBoard>();

        // First child: the board's text, hidden until the board lights up.
        GameObject& text = w.CreateObject("BoardText", &board.GetTransform());
        text.GetTransform().SetLocalPosition({0.0f, 0.9f, 4.3f});
        text.GetTransform().SetLocalScale(BOARD_TEXT_SCALE);
        text.SetActive(false);
        // The board stands left of the way up, its label over it; the money display is on the right.
        platform::Text& label = FlatLabel(w, "BoardLabel", text, {50.0f, 14.0f}, 9.0f,
                                          {1.0f, BOARD_TEXT_SCALE.x / BOARD_TEXT_SCALE.y, 1.0f},
                                          "$" + std::to_string(40 * (i + 1)), colors::WHITE);
        // The label's y scale of x / y cancels the parent's stretch, since y * (x / y) = x, and
        // the letters stay square. The offset is divided by the parent's x scale for the same
        // reason: the parent multiplies it back, and the label ends up 0.8 left of the board's
        // middle, whatever that scale is.
        label.GetTransform().SetLocalPosition({(BOARD_LOOK_X + 0.35f) / BOARD_TEXT_SCALE.x, 0.0f, 0.0f});

        const Vec4 color = BOARD_COLORS[static_cast<size_t>(i) % std::size(BOARD_COLORS)];
        // The look is added after the text, so that the text stays the board's first child.
        MeshPiece(w, "BoardLook", &board, render::mesh::BONUS_BOARD,
                  {Paint("board", color), Paint("board rim", colors::WHITE)}, {BOARD_LOOK_X, -0.15f, 4.6f},
                  {0.42f, 1.0f, 1.0f});
    }
}

const Vec4 BONUS_BLUE{0.6f, 0.85f, 1.0f, 1.0f};

// The display that rises with the player: the money of the level and its multiple.
GameObject& BuildMoney(SceneParts& parts, GameObject& rail) {
    World& w = parts.world;
    GameObject& money = w.CreateObject("FinishMoney", &rail.GetTransform());
    // This is measured from the rail, so the display starts at MONEY_RAIL + MONEY_START, a sum the
    // lift's offset below relies on.
    money.GetTransform().SetLocalPosition(game::places::MONEY_START);
    money.AddComponent<platform::Rigidbody>();
    platform::BoxCollider& box = money.AddComponent<platform::BoxCollider>();
    box.isTrigger = true;
    // The box is small so that it is rarely in two zones at once: bands that share a border both
    // touch it only within 0.1 of that border.
    box.size = Vec3(0.2f);
    money.AddComponent<game::FinalBonusMoney>();
    game::FinishRandomUI& display = money.AddComponent<game::FinishRandomUI>();

    // The tilt is on this child and not on the display itself, so the lift and the hand, which
    // hang on the display, stay upright.
    GameObject& sign = w.CreateObject("MoneySign", &money.GetTransform());
    sign.GetTransform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    sign.GetTransform().SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
    MeshPiece(w, "MoneyBoard", &sign, render::mesh::CUBE, {Paint("money board", colors::SHADE)},
              {0.0f, -1.15f, 0.05f}, {1.6f, 1.3f, 0.06f});
    // The money of the level is what the win screen pays: it reads first and in gold. The multiple
    // is a bonus board's figure, shown and not paid, so it stands smaller under a "BONUS" caption.
    display.moneyOnLevel_text = &FlatLabel(w, "MoneyOnLevelText", sign, {160.0f, 56.0f}, 48.0f,
                                           Vec3(1.0f / CANVAS_UNITS_PER_METRE), "+0", colors::GOLD);
    display.moneyOnLevel_text->GetTransform().SetLocalPosition({0.0f, -0.35f, 0.0f});
    platform::Text& caption = FlatLabel(w, "BonusCaption", sign, {160.0f, 24.0f}, 20.0f,
                                        Vec3(1.0f / CANVAS_UNITS_PER_METRE), "BONUS", BONUS_BLUE);
    caption.GetTransform().SetLocalPosition({0.0f, -0.7f, 0.0f});
    display.multiMoneyOnLevel_text = &FlatLabel(w, "MultiMoneyOnLevelText", sign, {160.0f, 44.0f}, 34.0f,
                                                Vec3(1.0f / CANVAS_UNITS_PER_METRE), "+0", BONUS_BLUE);
    display.multiMoneyOnLevel_text->GetTransform().SetLocalPosition({0.0f, -0.95f, 0.0f});

    // The lift under the player's feet rises with the display.
    const Vec3 liftOffset = ELEVATOR_SPOT - (MONEY_RAIL + game::places::MONEY_START);
    // The lift is a child of the display but has to start under the player. Subtracting the
    // display's start place from the elevator spot gives the x and z that put it there; the height
    // is set separately.
    MeshPiece(w, "Lift", &money, render::mesh::ELEVATOR,
              {Paint("lift", {0.98f, 0.85f, 0.4f, 1.0f}), Paint("lift rails", {0.7f, 0.5f, 0.75f, 1.0f})},
              {liftOffset.x, -0.36f, liftOffset.z}, {0.75f, 1.0f, 0.75f});

    GameObject& hand = MeshPiece(w, "FinishHand", &money, render::mesh::HAND,
                                 {Paint("finish glove", colors::WHITE), Paint("finish cuff", colors::ACCENT)},
                                 {-1.0f, 1.5f, -0.6f}, Vec3(0.45f));
    platform::Animator& wave = hand.AddComponent<platform::Animator>();
    wave.motion = std::string(render::motion::WAVE);
    wave.speed = 1.5f;
    // The wave starts switched off, so the hand is still until other code enables its animator.
    wave.SetEnabled(false);
    // Both pointers are stored for use outside this function; BuildFinishArea reads the hand once
    // the elevator is done.
    parts.finishMoney = &money;
    parts.finishHand = &hand;
    return money;
}

// The x2, x3 and x5 zones along the display's way up: a normal and a lit look each.
void BuildZones(World& w, GameObject& rail) {
    struct Band {
        const char* tag;
        float bottom;
        float top;
        Vec4 color;
    };
    // Each band starts at the height where the one before it ends, 13.5 and 26.5, so the rising
    // display meets no gap between zones. Keep the borders equal when changing a height.
    const Band bands[] = {{"x2", 0.5f, 13.5f, {0.45f, 0.75f, 1.0f, 1}},
                          {"x3", 13.5f, 26.5f, {0.75f, 0.5f, 1.0f, 1}},
                          {"x5", 26.5f, 40.5f, {1.0f, 0.55f, 0.3f, 1}}};
    for (const Band& b : bands) {
        const float height = b.top - b.bottom;
        GameObject& zone = w.CreateObject(std::string("Zone") + b.tag, &rail.GetTransform());
        zone.tag = b.tag;
        zone.GetTransform().SetLocalPosition(
            {0.0f, (b.bottom + b.top) * 0.5f, game::places::MONEY_START.z + 0.4f});
        // The zone sits 0.4 behind the display's start and its box is 1 deep, so it reaches from
        // 0.1 in front of the display's depth to 0.9 behind it, and the display rises inside it.
        platform::BoxCollider& box = zone.AddComponent<platform::BoxCollider>();
        box.isTrigger = true;
        box.size = {1.0f, height, 1.0f};
        Vec4 dim = b.color * 0.6f;
        // Scaling the colour also scaled its alpha to 0.6, so it is set back to opaque.
        dim.a = 1.0f;
        // The zone's origin is in the middle of the band, where its box needs it, so both looks
        // are shifted down by half the height. For x2 the middle is 7 and the height 13, which
        // gives 7 - 6.5 = 0.5, the band's bottom.
        GameObject& normal = MeshPiece(w, "Normal", &zone, render::mesh::CUBE, {Paint("zone", dim)},
                                       {0.0f, -height * 0.5f, 0.3f}, {1.5f, height, 0.1f});
        GameObject& lit = MeshPiece(w, "Lit", &zone, render::mesh::CUBE, {Glow("zone lit", b.color)},
                                    {0.0f, -height * 0.5f, 0.3f}, {1.5f, height, 0.1f});
        // The two looks share one place and size, so the lit one starts hidden and the dim one
        // shows.
        lit.SetActive(false);
        (void)normal;
        // The sign hangs 1 below the band's top: for x2 that is 7 + 6.5 - 1 = 12.5.
        WorldSign(w, "ZoneSign", &zone, b.tag, {0.0f, height * 0.5f - 1.0f, 0.2f}, {130.0f, 80.0f}, b.color,
                  colors::WHITE);
    }
}

void BuildElevator(SceneParts& parts, GameObject& area) {
    World& w = parts.world;
    GameObject& elevator = w.CreateObject("Elevator", &area.GetTransform());
    // Only the depth comes from the elevator spot. With x and y at 0, the tower and the boards are
    // centred on the track and measured from the ground.
    elevator.GetTransform().SetPosition({0.0f, 0.0f, ELEVATOR_SPOT.z});
    MeshPiece(w, "ElevatorBase", &elevator, render::mesh::CYLINDER,
              {Paint("elevator pit", {0.7f, 0.5f, 0.75f, 1.0f})}, {0.0f, -0.02f, 0.0f}, {2.6f, 0.04f, 2.6f});
    MeshPiece(w, "Tower", &elevator, render::mesh::CUBE, {Paint("tower", {0.98f, 0.93f, 0.98f, 1.0f})},
              {-0.3f, 0.0f, 2.8f}, {4.6f, 44.0f, 0.4f});
    BuildBoards(w, elevator);

    GameObject& rail = w.CreateObject("MoneyRail", &area.GetTransform());
    // The display and the zones both take their local places from this rail, so moving it shifts
    // them together. The tower and the boards belong to the elevator and would stay behind.
    rail.GetTransform().SetPosition(MONEY_RAIL);
    BuildMoney(parts, rail);
    BuildZones(w, rail);
}

void BuildTrays(World& w, GameObject& area) {
    int i = 0;
    for (const Vec3& spot : game::places::TRAY_SPOTS) {
        // The counter is raised before it is used, so the names start at Tray1.
        MeshPiece(
            w, "Tray" + std::to_string(++i), &area, render::mesh::TRAY,
            {Paint("tray", {0.85f, 0.88f, 0.95f, 1.0f}), Paint("tray handles", {0.6f, 0.45f, 0.3f, 1.0f})},
            spot, {0.85f, 1.0f, 1.1f});
    }
}

} // namespace

// The caller must have set the world and the game manager in the parts beforehand, as both are
// used here without a check.
void BuildFinishArea(SceneParts& parts) {
    GameObject& area = parts.world.CreateObject("FinishArea");
    parts.finishRun = &area.AddComponent<game::FinishRun>();
    BuildFloor(parts.world, area);
    BuildTriggers(parts, area);
    BuildElevator(parts, area);
    BuildTrays(parts.world, area);
    // This has to follow BuildElevator, which creates the hand; any earlier, the manager would get
    // whatever the field held before.
    parts.gameManager->hand = parts.finishHand;
}

} // namespace content
