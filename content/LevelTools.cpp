#include "content/LevelTools.h"

#include "content/LevelLoader.h"
#include "render/model/MeshNames.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>

namespace content {

namespace {

constexpr float ITEM_HALF = 0.4f;
constexpr float GATE_HALF_DEPTH = 0.3f;
constexpr float OBSTACLE_HALF_DEPTH = 0.4f;
constexpr float HAND_HALF = 0.6f;
constexpr float PIT_REACH = 1.6f;
// The player's sideways bounds: where the stack's first item can ride.
constexpr float LANE_LIMIT = 2.5f;
// How far a full stack reaches ahead of the player at the run's speed (the items ride closer than
// one unit apart while the stack follows): the hazards within this much of each other must leave
// it one lane to keep.
constexpr float FULL_STACK_REACH = 12.0f;

struct Box {
    float x0, x1, z0, z1;
    std::string what;

    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

std::string Num(float v) {
    return fmt::format("{:g}", std::round(v * 100.0f) / 100.0f);
}

// The places the pieces of a level act on, as boxes seen from above.
std::vector<Box> PieceBoxes(const LevelFile& level) {
    std::vector<Box> boxes;
    boxes.reserve(level.gates.size() + level.obstacles.size() + level.pits.size() + level.sells.size() +
                  level.hands.size());
    for (const GatePiece& g : level.gates)
        boxes.push_back({g.x - g.width / 2, g.x + g.width / 2, g.z - GATE_HALF_DEPTH, g.z + GATE_HALF_DEPTH,
                         fmt::format("the \"{}\" gate at z {}", g.tag, Num(g.z))});
    for (const ObstaclePiece& o : level.obstacles) {
        const float reach = o.width / 2 + (o.dynamic ? o.sweep : 0.0f);
        boxes.push_back({o.x - reach, o.x + reach, o.z - OBSTACLE_HALF_DEPTH, o.z + OBSTACLE_HALF_DEPTH,
                         fmt::format("the {} obstacle at z {}", o.dynamic ? "moving" : "static", Num(o.z))});
    }
    for (const PitPiece& p : level.pits) {
        const float inner = TRACK_HALF_WIDTH - PIT_REACH;
        const bool left = p.side == Side::Left;
        boxes.push_back({left ? -TRACK_HALF_WIDTH : inner, left ? -inner : TRACK_HALF_WIDTH,
                         p.z - p.length / 2, p.z + p.length / 2,
                         fmt::format("the {} pit at z {}", left ? "left" : "right", Num(p.z))});
    }
    for (const SellPiece& s : level.sells)
        boxes.push_back({s.x - s.width / 2, s.x + s.width / 2, s.z - GATE_HALF_DEPTH, s.z + GATE_HALF_DEPTH,
                         fmt::format("the sell gate at z {}", Num(s.z))});
    for (const HandPiece& h : level.hands)
        boxes.push_back({h.x - HAND_HALF, h.x + HAND_HALF, h.z - HAND_HALF, h.z + HAND_HALF,
                         fmt::format("the hand at z {}", Num(h.z))});
    return boxes;
}

// Whether the stack's first item finds a way past everything that stands across z0..z1.
bool FreeLane(const LevelFile& level, float z0, float z1) {
    std::vector<std::pair<float, float>> blocked;
    for (const ObstaclePiece& o : level.obstacles) {
        if (o.z + OBSTACLE_HALF_DEPTH <= z0 || o.z - OBSTACLE_HALF_DEPTH >= z1) continue;
        // A long stack takes seconds to pass a sweeper: all of its sweep counts as blocked.
        const float reach = o.width / 2 + (o.dynamic ? o.sweep : 0.0f);
        blocked.emplace_back(o.x - reach, o.x + reach);
    }
    for (const PitPiece& p : level.pits) {
        if (p.z + p.length / 2 <= z0 || p.z - p.length / 2 >= z1) continue;
        const float inner = TRACK_HALF_WIDTH - PIT_REACH;
        if (p.side == Side::Left)
            blocked.emplace_back(-TRACK_HALF_WIDTH - 1.0f, -inner);
        else
            blocked.emplace_back(inner, TRACK_HALF_WIDTH + 1.0f);
    }
    std::sort(blocked.begin(), blocked.end());
    // Walk the centres the item can take, from the left bound to the right one.
    float free = -LANE_LIMIT;
    for (const auto& [from, to] : blocked) {
        if (from - ITEM_HALF > free) return true;
        free = std::max(free, to + ITEM_HALF);
    }
    return free <= LANE_LIMIT;
}

} // namespace

std::vector<std::string> CheckLevelDesign(const LevelFile& level) {
    const float startZ = level.startZ;
    std::vector<std::string> errors;
    auto fail = [&](const std::string& field, const std::string& message) {
        errors.push_back(fmt::format("{}: {}: {}", level.file, field, message));
    };
    if (level.items.size() > static_cast<size_t>(MAX_ITEMS_PER_LEVEL))
        fail("pieces", fmt::format("expected at most {} items (the trays take no more), got {}",
                                   MAX_ITEMS_PER_LEVEL, level.items.size()));

    const std::vector<Box> boxes = PieceBoxes(level);
    for (size_t i = 0; i < level.items.size(); ++i) {
        const platform::Vec3& p = level.items[i].position;
        const Box item{p.x - ITEM_HALF, p.x + ITEM_HALF, p.z - ITEM_HALF, p.z + ITEM_HALF, ""};
        for (const Box& b : boxes)
            if (item.Overlaps(b))
                fail(fmt::format("items[{}]", i),
                     fmt::format("expected an item clear of the pieces, got one at ({}, {}) inside {}",
                                 Num(p.x), Num(p.z), b.what));
        if (p.z - ITEM_HALF < startZ + 1.5f)
            fail(fmt::format("items[{}]", i),
                 fmt::format("expected an item ahead of the player's start ({}), got z {}", Num(startZ),
                             Num(p.z)));
    }
    // A lane past each hazard, and one that a full stack, reaching far ahead of the player, can
    // keep from the hazards before it up to this one.
    auto lanes = [&](float z0, float z1, const std::string& what) {
        if (!FreeLane(level, z0, z1)) {
            fail("pieces", fmt::format("expected a free lane past {}, got none", what));
        } else if (!FreeLane(level, z0 - FULL_STACK_REACH, z1)) {
            fail("pieces",
                 fmt::format("expected a lane a full stack can keep past {} (free over the {} before "
                             "it), got none",
                             what, Num(FULL_STACK_REACH)));
        }
    };
    for (const ObstaclePiece& o : level.obstacles)
        lanes(o.z - OBSTACLE_HALF_DEPTH, o.z + OBSTACLE_HALF_DEPTH,
              fmt::format("the {} obstacle at z {}", o.dynamic ? "moving" : "static", Num(o.z)));
    for (const PitPiece& p : level.pits)
        lanes(p.z - p.length / 2, p.z + p.length / 2, fmt::format("the pit at z {}", Num(p.z)));
    for (size_t a = 0; a < level.gates.size(); ++a) {
        for (size_t b = a + 1; b < level.gates.size(); ++b) {
            const GatePiece& g = level.gates[a];
            const GatePiece& h = level.gates[b];
            if (std::abs(g.z - h.z) < 2 * GATE_HALF_DEPTH &&
                std::abs(g.x - h.x) < (g.width + h.width) / 2 - 1e-3f)
                fail("pieces",
                     fmt::format("expected the gates at z {} side by side, got \"{}\" and \"{}\" overlapping",
                                 Num(g.z), g.tag, h.tag));
        }
    }
    for (size_t i = 0; i < level.decorations.size(); ++i) {
        const std::string& mesh = level.decorations[i].mesh;
        const bool known =
            std::find(render::mesh::ALL.begin(), render::mesh::ALL.end(), mesh) != render::mesh::ALL.end();
        if (!known || mesh == render::mesh::FOG)
            fail(fmt::format("decorations[{}].mesh", i),
                 fmt::format("expected a mesh the renderer has, got \"{}\"", mesh));
    }
    return errors;
}

std::vector<std::string> CheckLevels(const std::filesystem::path& folder) {
    LevelSetLoad set = LoadLevelSet(folder);
    std::vector<std::string> errors = std::move(set.errors);
    const std::vector<std::string> names = LoadLevelIndex(folder).files;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) continue; // refused by the index, and listed
        const float startZ = StartZOfLevel(static_cast<int>(i));
        LevelLoad one = LoadLevelFile(folder / names[i], startZ);
        if (!one.level) continue; // its faults are listed already
        for (std::string& e : CheckLevelDesign(*one.level))
            errors.push_back(std::move(e));
    }
    return errors;
}

} // namespace content
