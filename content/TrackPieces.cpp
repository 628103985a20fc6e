/*
 * Assembles the pieces of a level as children of the level's object. The builders start from
 * PieceRoot, which names, tags and places the piece in level space, then add a trigger box, the
 * game components that react to it, and the meshes. Triggers and meshes are sized separately from
 * the same piece data, so a change to one usually needs the same change to the other. Gates and
 * sell gates share DressGate for their looks, whose sign fades by itself through SignFade.
 */
#include "content/TrackPieces.h"

#include "content/Looks.h"
#include "content/SignFade.h"
#include "content/SweepMover.h"
#include "game/Tags.h"
#include "game/track/Abyss.h"
#include "game/track/ForUpgrade.h"
#include "game/track/HandFree.h"
#include "game/track/LeftUpgrade.h"
#include "game/track/Obstacle.h"
#include "game/track/PitLeft.h"
#include "game/track/PitRight.h"
#include "game/track/RightUpgrade.h"
#include "game/track/Sell.h"
#include "game/track/Sell2.h"
#include "game/track/UpgradeCherry.h"
#include "game/track/UpgradeCream.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "render/model/MeshNames.h"
#include "render/model/MotionNames.h"

#include <algorithm>
#include <cmath>

namespace content {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;
using platform::World;

namespace {

// Pits pull an item to a target in their own space (y 0.12 down); at this scale that is 0.9 below
// the track, inside the hole.
constexpr float PIT_SCALE = 7.5f;
// The gate's arch mesh is this wide at scale 1.
constexpr float ARCH_WIDTH = 3.0f;

// Size and centre are in the object's own space, so its scale and rotation apply to them. The box
// is a trigger: it reports contact and blocks nothing.
platform::BoxCollider& Volume(GameObject& object, Vec3 size, Vec3 center) {
    platform::BoxCollider& box = object.AddComponent<platform::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    box.center = center;
    return box;
}

GameObject& PieceRoot(World& w, GameObject& level, const std::string& name, const std::string& tag, Vec3 at) {
    GameObject& piece = w.CreateObject(name, &level.GetTransform());
    piece.tag = tag;
    piece.GetTransform().SetLocalPosition(at);
    return piece;
}

// Uses 75 sign units per metre of gate: a width of 4 gives 300. Gates narrower than about 3.07 get
// 230 and those wider than about 5.73 get 430, which keeps the title's room within bounds.
float SignWidth(float width) {
    return std::clamp(width * 75.0f, 230.0f, 430.0f);
}

// The arch, the tinted glass in it and the sign above.
void DressGate(World& w, GameObject& gate, float width, Vec4 color, const std::string& title,
               float signHeight) {
    // Stretched in x only, so a gate of width 6 doubles the arch's width while its height stays
    // the same.
    GameObject& arch = MeshPiece(w, "Arch", &gate, render::mesh::GATE,
                                 {Paint("gate post", colors::WHITE), Paint("gate bar", color)}, Vec3(0.0f),
                                 {width / ARCH_WIDTH, 1.0f, 1.0f});
    arch.GetComponent<platform::MeshRenderer>()->castsShadow = true;
    Vec4 tint = color;
    tint.a = 0.32f;
    // The pane is 0.3 narrower than the gate. Below a width of 0.6 the lower bound takes over, so
    // its scale never reaches zero or turns negative.
    MeshPiece(w, "Glass", &gate, render::mesh::QUAD, {Glass("gate glass", tint)}, {0.0f, 0.0f, 0.0f},
              {std::max(width - 0.3f, 0.3f), GATE_HEIGHT - 0.55f, 1.0f});
    GameObject& sign = WorldSign(w, "Sign", &gate, title, {0.0f, signHeight, 0.0f},
                                 {SignWidth(width), 100.0f}, color, colors::WHITE);
    // SignFade records the colours' alphas when it starts, so the sign's final colours have to be
    // set before then. The pill is on the sign itself, the label is looked up through its
    // children.
    SignFade& fade = sign.AddComponent<SignFade>();
    fade.pill = sign.GetComponent<platform::Image>();
    fade.label = sign.GetComponentInChildren<platform::Text>();
}

// The dough gate's mixer: its first child, with the animator the gate's stages play on.
void AddMixer(World& w, GameObject& gate) {
    GameObject& mixer = w.CreateObject("Mixer", &gate.GetTransform());
    mixer.GetTransform().SetLocalPosition({0.0f, GATE_HEIGHT - 0.35f, 0.0f});
    platform::Animator& animator = mixer.AddComponent<platform::Animator>();
    animator.motion = std::string(render::motion::SPIN);
    animator.SetBool("Stage1", true);
    MeshPiece(w, "DoughBall", &mixer, render::mesh::SPHERE, {Paint("dough ball", {1.0f, 0.84f, 0.58f, 1.0f})},
              {0.0f, -0.2f, 0.0f}, {0.7f, 0.5f, 0.7f});
    MeshPiece(w, "Blade", &mixer, render::mesh::CUBE, {Paint("blade", {0.85f, 0.88f, 0.95f, 1.0f})},
              {0.0f, -0.1f, 0.0f}, {1.2f, 0.06f, 0.12f});
}

// A topping machine: slows the run while items pass; its own animator beats faster meanwhile.
void MakeMachine(World& w, GameObject& gate, const GatePiece& piece, const LevelKit& kit) {
    if (piece.machine == "cream") {
        gate.AddComponent<game::UpgradeCream>().movementData = kit.movement;
    } else {
        gate.AddComponent<game::UpgradeCherry>().movementData = kit.movement;
    }
    gate.AddComponent<game::ForUpgrade>();
    platform::Animator& animator = gate.AddComponent<platform::Animator>();
    animator.motion = std::string(render::motion::PULSE);
    // Both kinds of machine start at the speed that UpgradeCream defines.
    animator.speed = game::UpgradeCream::ANIMATOR_SPEED_AFTER;
    // The housing is half the gate's width, up to 1.5: a gate 2 wide gets 1.0, and from 3 on it
    // grows no further.
    GameObject& housing =
        MeshPiece(w, "Machine", &gate, render::mesh::COUNTER,
                  {Paint("machine", {0.92f, 0.92f, 0.98f, 1.0f}), Paint("machine top", GateColor(piece.tag))},
                  {0.0f, GATE_HEIGHT - 0.1f, 0.0f}, {std::min(piece.width, 3.0f) * 0.5f, 0.6f, 0.6f});
    housing.GetComponent<platform::MeshRenderer>()->castsShadow = true;
    const bool cherry = piece.machine == "cherry";
    MeshPiece(
        w, "Nozzle", &gate, cherry ? render::mesh::TOPPING_CHERRY : render::mesh::TOPPING_CREAM,
        {Paint(cherry ? "cherry" : "cream", cherry ? Vec4{0.92f, 0.1f, 0.2f, 1} : Vec4{1, 0.98f, 0.94f, 1}),
         Paint("stem", {0.35f, 0.62f, 0.22f, 1})},
        {0.0f, GATE_HEIGHT + 0.5f, 0.0f}, Vec3(2.2f));
    // A machine that is on neither side gets neither component.
    if (piece.side == Side::Right) gate.AddComponent<game::RightUpgrade>();
    if (piece.side == Side::Left) gate.AddComponent<game::LeftUpgrade>();
}

} // namespace

GameObject& BuildGate(World& w, GameObject& level, const GatePiece& piece, const LevelKit& kit) {
    GameObject& gate = PieceRoot(w, level, "Gate_" + piece.tag, piece.tag, {piece.x, 0.0f, piece.z});
    // Centred at half its height, so the box stands on the track and ends at GATE_HEIGHT.
    Volume(gate, {piece.width, GATE_HEIGHT, GATE_DEPTH}, {0.0f, GATE_HEIGHT * 0.5f, 0.0f});
    // Has to come before MakeMachine and DressGate, which add children too: the mixer would
    // otherwise no longer be the first child.
    if (piece.tag == game::tags::DOUGH) AddMixer(w, gate);
    const bool machine = !piece.machine.empty();
    if (machine) {
        MakeMachine(w, gate, piece, kit);
    } else if (piece.side == Side::Right) {
        gate.AddComponent<game::RightUpgrade>();
    } else if (piece.side == Side::Left) {
        gate.AddComponent<game::LeftUpgrade>();
    }
    // A machine's housing and nozzle stand at the top of the gate, so its sign is raised from 3.45
    // to 4.6 to clear them.
    DressGate(w, gate, piece.width, GateColor(piece.tag), GateTitle(piece.tag), machine ? 4.6f : 3.45f);
    return gate;
}

GameObject& BuildObstacle(World& w, GameObject& level, const ObstaclePiece& piece) {
    const std::string tag = piece.dynamic ? game::tags::DYNAMIC_OBSTACLE : game::tags::STATIC_OBSTACLE;
    GameObject& obstacle =
        PieceRoot(w, level, piece.dynamic ? "MovingObstacle" : "Obstacle", tag, {piece.x, 0.0f, piece.z});
    // Reaches from the track up to 1.2. It sits on the same object as the mover, so the trigger
    // sweeps along with the mesh.
    Volume(obstacle, {piece.width, 1.2f, 0.8f}, {0.0f, 0.6f, 0.0f});
    obstacle.AddComponent<game::Obstacle>();
    if (piece.dynamic) {
        // The mover overwrites the local x on each update, so centerX has to repeat the piece's
        // place. The phase is the fraction left from z * 0.137: z = 10 gives 0.37 and z = 20 gives
        // 0.74 of a period.
        SweepMover& mover = obstacle.AddComponent<SweepMover>();
        mover.centerX = piece.x;
        mover.sweep = piece.sweep;
        mover.period = piece.period;
        // Neighbouring sweepers do not move in step.
        mover.phase = std::fmod(std::abs(piece.z) * 0.137f, 1.0f);
        GameObject& look = MeshPiece(w, "Sweeper", &obstacle, render::mesh::OBSTACLE_DYNAMIC,
                                     {Paint("post", colors::INK), Paint("bar", colors::DANGER)}, Vec3(0.0f),
                                     {piece.width / 2.9f, 1.1f, 1.0f});
        look.GetComponent<platform::MeshRenderer>()->castsShadow = true;
    } else {
        GameObject& look = MeshPiece(w, "Block", &obstacle, render::mesh::OBSTACLE_STATIC,
                                     {Paint("hazard", colors::HAZARD), Paint("stripes", colors::INK)},
                                     Vec3(0.0f), {piece.width, 0.9f, 0.7f});
        look.GetComponent<platform::MeshRenderer>()->castsShadow = true;
    }
    return obstacle;
}

GameObject& BuildPit(World& w, GameObject& level, const PitPiece& piece) {
    const bool left = piece.side == Side::Left;
    // Half a pit's width in from the track's edge, so the pit's outer side lies exactly on that
    // edge.
    const float x = (TRACK_HALF_WIDTH - PIT_WIDTH * 0.5f) * (left ? -1.0f : 1.0f);
    GameObject& pit = PieceRoot(w, level, left ? "PitLeft" : "PitRight", "", {x, 0.0f, piece.z});
    platform::Transform& t = pit.GetTransform();
    // Everything under the pit is enlarged 7.5 times. The sizes and offsets below are divided by
    // PIT_SCALE to come out in metres again.
    t.SetLocalScale(Vec3(PIT_SCALE));
    // The right pit's target lies up its own y: it stands upside down, so that up is down.
    if (!left) t.SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    // Cancels the right pit's half turn: its local y points down, so a negative offset raises the
    // box. On both sides the trigger then spans from 0.5 below the track to 0.8 above it.
    const float up = left ? 1.0f : -1.0f;
    Volume(pit, Vec3(PIT_WIDTH, 1.3f, piece.length) / PIT_SCALE, {0.0f, up * 0.15f / PIT_SCALE, 0.0f});
    if (left) {
        pit.AddComponent<game::PitLeft>();
    } else {
        pit.AddComponent<game::PitRight>();
    }
    GameObject& hole =
        MeshPiece(w, "Hole", &pit, render::mesh::PIT,
                  {Paint("pit walls", {0.38f, 0.26f, 0.34f, 1.0f}), Paint("pit floor", colors::INK)},
                  Vec3(0.0f), Vec3(PIT_WIDTH, 1.0f, piece.length) / PIT_SCALE);
    // A second half turn about the same axis brings the mesh upright again; without it the right
    // hole would open downward.
    if (!left) hole.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    return pit;
}

// The track where it crosses an abyss: a wall under its edge that goes down into the dark in
// bands, each darker than the one above, so that the track reads as a ridge with depth.
void TrackCliff(World& w, GameObject& abyss, float trackX, float length) {
    constexpr float TOP = -0.45f; // just under the tiles' sides
    constexpr float BANDS[][2] = {{1.0f, 0.62f}, {1.4f, 0.4f}, {1.8f, 0.2f}};
    const Vec4 rock{0.62f, 0.46f, 0.66f, 1.0f};
    float y = TOP;
    // The height is subtracted before a band is placed, so the bands are put at -1.45, -2.85 and
    // -4.65, each starting from where the last one left off.
    for (const auto& band : BANDS) {
        const float height = band[0];
        const float shade = band[1];
        y -= height;
        // The width is 0.02 less than the track's, which keeps the wall's sides just inside the
        // track's edges.
        MeshPiece(w, "TrackCliff", &abyss, render::mesh::CUBE,
                  {Paint("track cliff", {rock.x * shade, rock.y * shade, rock.z * shade, 1.0f})},
                  {trackX, y, 0.0f}, {2.0f * TRACK_HALF_WIDTH - 0.02f, height, length});
    }
}

GameObject& BuildAbyss(World& w, GameObject& level, const AbyssPiece& piece) {
    GameObject* first = nullptr;
    // The left side comes first, so it is the one that carries the cliff and is returned.
    for (float side : {-1.0f, 1.0f}) {
        // The trigger begins 0.2 outside the track's edge, so an object exactly on the edge is not
        // yet in it. The meshes are 0.4 wider than the trigger and reach the edge itself, leaving
        // no visible gap.
        const float x = side * (TRACK_HALF_WIDTH + 0.2f + ABYSS_REACH * 0.5f);
        GameObject& abyss =
            PieceRoot(w, level, side < 0 ? "AbyssLeft" : "AbyssRight", "", {x, 0.0f, piece.z});
        // Spans from 6 below the track to 2 above it.
        Volume(abyss, {ABYSS_REACH, 8.0f, piece.length}, {0.0f, -2.0f, 0.0f});
        abyss.AddComponent<game::Abyss>();
        // Lit walls that fade to a dark floor: the mesh shades its walls in bands toward the bottom.
        MeshPiece(w, "Chasm", &abyss, render::mesh::ABYSS, {Paint("chasm", {0.5f, 0.36f, 0.62f, 1.0f})},
                  {0.0f, -0.02f, 0.0f}, {ABYSS_REACH + 0.4f, 1.0f, piece.length});
        // A floor far down that the light still reaches, darkest in the track's shadow along the
        // side nearest to it.
        MeshPiece(w, "ChasmFloor", &abyss, render::mesh::PLANE,
                  {Paint("chasm floor", {0.3f, 0.2f, 0.42f, 1.0f})}, {0.0f, -3.9f, 0.0f},
                  {ABYSS_REACH + 0.4f, 1.0f, piece.length});
        const float shadeWidth = 2.2f;
        // The factor -side moves the strip toward the track, where its edge meets the floor's
        // edge. It lies 0.02 above the floor, since two planes at one height would flicker.
        MeshPiece(w, "ChasmShade", &abyss, render::mesh::PLANE,
                  {Paint("chasm shade", {0.15f, 0.1f, 0.22f, 1.0f})},
                  {-side * (ABYSS_REACH * 0.5f + 0.2f - shadeWidth * 0.5f), -3.88f, 0.0f},
                  {shadeWidth, 1.0f, piece.length});
        if (first == nullptr) first = &abyss;
    }
    // The left abyss stands at minus this distance, so the same distance as a local offset puts
    // the cliff at x = 0, under the middle of the track.
    TrackCliff(w, *first, TRACK_HALF_WIDTH + 0.2f + ABYSS_REACH * 0.5f, piece.length);
    // The right abyss is not returned; it is reached through the level's children.
    return *first;
}

GameObject& BuildSellGate(World& w, GameObject& level, const SellPiece& piece) {
    GameObject& gate = PieceRoot(w, level, "SellGate", game::tags::SELL, {piece.x, 0.0f, piece.z});
    Volume(gate, {piece.width, GATE_HEIGHT, GATE_DEPTH}, {0.0f, GATE_HEIGHT * 0.5f, 0.0f});
    // Both components sit on the object that has the trigger, so one box serves the two.
    gate.AddComponent<game::Sell>();
    gate.AddComponent<game::Sell2>();
    DressGate(w, gate, piece.width, colors::MONEY_GREEN, "$ SELL", 3.45f);
    return gate;
}

GameObject& BuildHand(World& w, GameObject& level, const HandPiece& piece) {
    GameObject& root = PieceRoot(w, level, "Hand", "", {piece.x, 0.0f, piece.z});
    // The hand pulls its catch toward its own +x: on the left half that must point off the track.
    if (piece.x < 0.0f) root.GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    platform::Animator& animator = root.AddComponent<platform::Animator>();
    animator.motion = std::string(render::motion::WAVE);
    // The offset is along the root's own x, so the glove turns with the root and points off the
    // track on either side.
    GameObject& look = MeshPiece(w, "Glove", &root, render::mesh::HAND,
                                 {Paint("glove", {1.0f, 0.9f, 0.35f, 1.0f}), Paint("cuff", colors::ACCENT)},
                                 {0.35f, 0.0f, 0.0f}, Vec3(0.85f));
    look.GetComponent<platform::MeshRenderer>()->castsShadow = true;
    // The trigger is a child with a tag of its own, while the root's tag stays empty. A contact
    // therefore finds this child, and parentHand leads from it back to the whole hand.
    GameObject& grab = w.CreateObject("HandFree", &root.GetTransform());
    grab.tag = game::tags::HAND_FREE2;
    grab.GetTransform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    Volume(grab, {1.2f, 1.4f, 1.0f}, Vec3(0.0f));
    grab.AddComponent<game::HandFree>().parentHand = &root;
    return root;
}

} // namespace content
