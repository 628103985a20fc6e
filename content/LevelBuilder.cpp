/*
 * Turns a level description into a template whose function builds the level's objects when it is
 * instantiated. The root and its Level component come first, since everything else is parented to
 * that root, then the floor, the end line and the listed pieces. Pits and abysses are used twice:
 * once as holes cut into the floor or meadow, and again as pieces of their own. Track and meadow
 * colours are mixed from the level's fog.
 */
#include "content/LevelBuilder.h"

#include "content/LevelLoader.h"
#include "content/Looks.h"
#include "content/TrackPieces.h"
#include "game/flow/Level.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "render/model/MeshNames.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace content {

using platform::GameObject;
using platform::Material;
using platform::Vec3;
using platform::Vec4;
using platform::World;

namespace {

constexpr float TILE_LENGTH = 5.0f;
constexpr float GROUND_WIDTH = 40.0f;

struct Span {
    float from;
    float to;
};

// The parts of [from, to] that none of the holes cover, in order.
std::vector<Span> Without(Span whole, std::vector<Span> holes) {
    // The holes arrive as a copy, so sorting them leaves the caller's list alone. The sweep below
    // needs them ordered by start.
    std::sort(holes.begin(), holes.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    std::vector<Span> out;
    float at = whole.from;
    for (const Span& h : holes) {
        // Skips a hole that lies wholly before the current place or beyond the end.
        if (h.to <= at || h.from >= whole.to) continue;
        if (h.from > at) out.push_back({at, h.from});
        // Taking the larger value keeps a hole nested in an earlier one from moving the place
        // backwards. For 0 to 20 with holes 5 to 8 and 7 to 10, the result is 0 to 5 and 10 to 20.
        at = std::max(at, h.to);
    }
    if (at < whole.to) out.push_back({at, whole.to});
    return out;
}

// Gives a at t = 0 and b at t = 1, alpha included; t is not clamped.
Vec4 Mix(Vec4 a, Vec4 b, float t) {
    return a + (b - a) * t;
}

struct Palette {
    Material top;
    Material topAlt;
    Material side;
    Material ground;
};

// The track takes a candy tone from the level's fog, so that every level looks its own.
Palette PaletteOf(const LevelFile& level) {
    const Vec4 fog = level.fogColor;
    const Vec4 candy{0.95f, 0.72f, 0.9f, 1.0f};
    const Vec4 top = Mix(candy, fog, 0.35f);
    return {Paint("track", top), Paint("track light", Mix(top, colors::WHITE, 0.3f)),
            Paint("track side", Mix(top, colors::INK, 0.45f)),
            Paint("meadow", Mix(Vec4{0.52f, 0.84f, 0.46f, 1.0f}, fog, 0.25f))};
}

// One strip of the floor along the run, cut into tiles on a fixed grid so that neighbouring strips
// alternate their colours together.
void FloorStrip(World& w, GameObject& floor, const Palette& palette, float x, float width,
                const std::vector<Span>& spans, float gridStart) {
    for (const Span& s : spans) {
        // The small margin stops rounding from leaving a sliver of a tile at the end of a span.
        for (float z = s.from; z < s.to - 1e-3f;) {
            // The tile number comes from the grid and not from the span, so a strip cut by a pit
            // keeps its colours in step. With the grid at -14, a span starting at 3 gives 17 / 5 =
            // 3.4, so tile 3, which ends at 6. The added 1e-4 moves a z that rounding left just
            // short of a grid line into the next tile.
            const int tile = static_cast<int>(std::floor((z - gridStart) / TILE_LENGTH + 1e-4f));
            const float tileEnd = gridStart + TILE_LENGTH * static_cast<float>(tile + 1);
            const float end = std::min(tileEnd, s.to);
            MeshPiece(w, "Tile", &floor, render::mesh::TRACK,
                      {tile % 2 == 0 ? palette.top : palette.topAlt, palette.side},
                      {x, 0.0f, (z + end) * 0.5f}, {width, 1.0f, end - z});
            z = end;
        }
    }
}

void BuildFloor(World& w, GameObject& root, const LevelFile& level, float startZ, const Palette& palette) {
    GameObject& floor = w.CreateObject("Floor", &root.GetTransform());
    const Span whole{startZ - FLOOR_BEHIND_START, FINISH_AREA_START_Z};
    const float lane = TRACK_HALF_WIDTH - PIT_WIDTH; // half the width of the strip no pit cuts
    // All three strips get the same grid start, which lines up their tile borders across the
    // track.
    FloorStrip(w, floor, palette, 0.0f, 2.0f * lane, {whole}, whole.from);
    for (Side side : {Side::Left, Side::Right}) {
        std::vector<Span> holes;
        for (const PitPiece& pit : level.pits)
            if (pit.side == side) holes.push_back({pit.z - pit.length * 0.5f, pit.z + pit.length * 0.5f});
        // The centre of a side strip: half a pit's width outside the middle strip, so its outer
        // edge falls on the track's edge.
        const float x = (lane + PIT_WIDTH * 0.5f) * (side == Side::Left ? -1.0f : 1.0f);
        FloorStrip(w, floor, palette, x, PIT_WIDTH, Without(whole, holes), whole.from);
    }

    // The meadow beside the track, open where the level has an abyss.
    std::vector<Span> chasms;
    chasms.reserve(level.abysses.size());
    for (const AbyssPiece& a : level.abysses)
        chasms.push_back({a.z - a.length * 0.5f, a.z + a.length * 0.5f});
    // The meadow starts 20 further back than the floor, and each abyss opens it on both sides of
    // the track.
    for (const Span& s : Without({whole.from - 20.0f, whole.to}, chasms)) {
        for (float side : {-1.0f, 1.0f}) {
            MeshPiece(w, "Meadow", &floor, render::mesh::PLANE, {palette.ground},
                      {side * (TRACK_HALF_WIDTH + GROUND_WIDTH * 0.5f), -0.05f, (s.from + s.to) * 0.5f},
                      {GROUND_WIDTH, 1.0f, s.to - s.from});
        }
    }
}

void BuildEndLine(World& w, GameObject& root, game::Level& component, float z) {
    GameObject& line =
        MeshPiece(w, "EndLine", &root, render::mesh::PLANE, {Paint("end line", {1.0f, 1.0f, 1.0f, 1.0f})},
                  {0.0f, 0.01f, z}, {2.0f * TRACK_HALF_WIDTH, 1.0f, 0.35f});
    // The Level component keeps this transform as its end line.
    component.endLineTransform = &line.GetTransform();
}

void BuildDecoration(World& w, GameObject& root, const DecorationPiece& d) {
    GameObject& piece = MeshPiece(w, "Decoration_" + d.mesh, &root, d.mesh,
                                  {Paint("decoration " + d.mesh, d.color)}, d.position, d.scale);
    piece.GetTransform().SetLocalEulerAngles({0.0f, d.rotationY, 0.0f});
}

} // namespace

platform::ObjectTemplate BuildLevelTemplate(const LevelFile& level, int index, const LevelKit& kit) {
    const float startZ = StartZOfLevel(index);
    const std::string name = "Level" + std::to_string(index + 1);
    // The level and the kit are captured by value, so the template does not depend on the caller
    // keeping them. Copies of the kit still share one movement data object through its shared
    // pointer.
    return platform::ObjectTemplate(name, [level, startZ, kit, name](World& w) -> GameObject& {
        GameObject& root = w.CreateObject(name);
        game::Level& component = root.AddComponent<game::Level>();
        const Palette palette = PaletteOf(level);
        BuildFloor(w, root, level, startZ, palette);
        BuildEndLine(w, root, component, level.endLine);
        for (const ItemPiece& item : level.items) {
            GameObject& object = w.Instantiate(GameItemTemplate(item.stage, item.toppings, kit.spawns),
                                               &root.GetTransform(), false);
            // The item is parented to the root first, so its place from the file is relative to
            // the level.
            object.GetTransform().SetLocalPosition(item.position);
        }
        for (const GatePiece& gate : level.gates)
            BuildGate(w, root, gate, kit);
        for (const ObstaclePiece& obstacle : level.obstacles)
            BuildObstacle(w, root, obstacle);
        for (const PitPiece& pit : level.pits)
            BuildPit(w, root, pit);
        for (const AbyssPiece& abyss : level.abysses)
            BuildAbyss(w, root, abyss);
        for (const SellPiece& sell : level.sells)
            BuildSellGate(w, root, sell);
        for (const HandPiece& hand : level.hands)
            BuildHand(w, root, hand);
        for (const DecorationPiece& decoration : level.decorations)
            BuildDecoration(w, root, decoration);
        return root;
    });
}

// The name uses the index as it is, while level names add one: index 0 gives "fog0" and "Level1".
// Unlit keeps the colour free of scene lighting.
Material FogMaterialOf(const LevelFile& level, int index) {
    Material fog = Paint(fmt::format("fog{}", index), level.fogColor);
    fog.unlit = true;
    return fog;
}

} // namespace content
