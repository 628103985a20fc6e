/*
 * Draws one level as a picture seen from above, at a fixed number of pixels per world unit.
 * DrawLevelMap checks the level, loads the font, paints and writes the PNG. Paint goes from the
 * back layer to the front one, because later layers cover earlier ones. On the way the ground, the
 * track and the pieces add entries to a shared label list, which Labels sorts and sets out in the
 * right-hand column once the list is complete. X and Y turn world positions into pixels; the title
 * and legend are placed in pixels directly.
 */
#include "app/levelmaps/LevelMapPainter.h"

#include "content/Looks.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace app {

using namespace content;

using platform::Vec4;

namespace {

constexpr float PX = 14.0f;        // pixels per world unit
constexpr float HALF_VIEW = 10.0f; // world x shown on each side of the track's centre
constexpr float LEFT = 56.0f;      // the z ruler
constexpr float LABELS = 300.0f;   // the label column
constexpr float TOP = 120.0f;      // title and legend
constexpr float BOTTOM = 34.0f;
// World length shown before the start and past the end line, so that pieces at either end are not
// cut off at the edge.
constexpr float MARGIN_Z = 6.0f;
constexpr float LABEL_SIZE = 14.0f;
// Distance from one label line to the next; it has to stay above LABEL_SIZE or close labels would
// run into each other.
constexpr float LABEL_GAP = 17.0f;

const Vec4 PAPER{0.98f, 0.97f, 0.95f, 1.0f};
const Vec4 MEADOW{0.66f, 0.86f, 0.6f, 1.0f};
const Vec4 CHASM{0.14f, 0.1f, 0.2f, 1.0f};
const Vec4 TRACK_A{0.96f, 0.84f, 0.93f, 1.0f};
const Vec4 TRACK_B{0.92f, 0.78f, 0.9f, 1.0f};
const Vec4 PIT_COLOR{0.3f, 0.18f, 0.3f, 1.0f};
const Vec4 TEXT{0.15f, 0.12f, 0.22f, 1.0f};
const Vec4 FAINT{0.15f, 0.12f, 0.22f, 0.35f};

Vec4 StageColor(ItemStage stage) {
    switch (stage) {
    case ItemStage::Start:
        return {1.0f, 0.97f, 0.86f, 1.0f};
    case ItemStage::Flour:
        return {0.85f, 0.8f, 0.7f, 1.0f};
    case ItemStage::Dough:
        return {1.0f, 0.72f, 0.38f, 1.0f};
    case ItemStage::Cake:
        return {1.0f, 0.5f, 0.66f, 1.0f};
    case ItemStage::Cake2:
        return {0.62f, 0.38f, 0.26f, 1.0f};
    case ItemStage::King:
        return {1.0f, 0.8f, 0.15f, 1.0f};
    }
    // Reached by a value that none of the cases names.
    return TEXT;
}

Vec4 ToppingColor(Topping t) {
    switch (t) {
    case Topping::Cream:
        return {1.0f, 1.0f, 1.0f, 1.0f};
    case Topping::Cream2:
        return {1.0f, 0.7f, 0.82f, 1.0f};
    case Topping::Cherry:
    case Topping::Cherry2:
        return {0.9f, 0.1f, 0.2f, 1.0f};
    case Topping::Chocolate:
        return {0.4f, 0.22f, 0.12f, 1.0f};
    }
    return TEXT;
}

// Rounds to one decimal, and the general format drops a zero after the point: 12.34 gives 12.3 and
// 5.0 gives 5.
std::string Num(float v) {
    return fmt::format("{:g}", std::round(v * 10.0f) / 10.0f);
}

} // namespace

// The track's centre, x = 0, lands at 56 + 10 * 14 = 196 pixels, and the view's right edge at 336.
float LevelMapPainter::X(float x) const {
    return LEFT + (x + HALF_VIEW) * PX;
}

// World z grows up the picture while pixel y grows down it, hence the subtraction. With the end
// line at 100, _zMax is 106 and the end line lands at 120 + 6 * 14 = 204.
float LevelMapPainter::Y(float z) const {
    return TOP + (_zMax - z) * PX;
}

// The raster's size is computed from _zMin and _zMax, so both must stay declared before _raster. A
// level from 0 to 100 spans 112 units and gives a picture of 636 by 1722 pixels. The level is held
// by reference and has to outlive the painter.
LevelMapPainter::LevelMapPainter(const LevelFile& level, float startZ)
    : _level(level), _startZ(startZ), _zMin(startZ - MARGIN_Z), _zMax(level.endLine + MARGIN_Z),
      _raster(static_cast<int>(LEFT + 2 * HALF_VIEW * PX + LABELS),
              static_cast<int>(TOP + (_zMax - _zMin) * PX + BOTTOM), PAPER) {}

void LevelMapPainter::Paint() {
    Ground();
    Track();
    Pieces();
    Items();
    Ruler();
    Labels();
    Title();
}

void LevelMapPainter::Rect(float x0, float z0, float x1, float z1, Vec4 color) {
    _raster.FillRect(X(x0), Y(z1), X(x1), Y(z0), color);
}

void LevelMapPainter::Ground() {
    Rect(-HALF_VIEW, _zMin, HALF_VIEW, _zMax, MEADOW);
    for (const AbyssPiece& a : _level.abysses) {
        for (float side : {-1.0f, 1.0f}) {
            // On the left side the track's edge is the larger x, so min and max put the ends in
            // order for both sides. The chasm is drawn beside the track and leaves the track's own
            // strip free.
            const float inner = side * TRACK_HALF_WIDTH;
            Rect(std::min(inner, side * HALF_VIEW), a.z - a.length / 2, std::max(inner, side * HALF_VIEW),
                 a.z + a.length / 2, CHASM);
        }
        _labels.push_back({Y(a.z), X(HALF_VIEW), fmt::format("abyss, {} long", Num(a.length)), CHASM});
    }
    for (const DecorationPiece& d : _level.decorations) {
        // The test is on the centre, with one unit to spare, so a decoration just outside the view
        // can still reach into it.
        if (std::abs(d.position.x) > HALF_VIEW + 1.0f) continue;
        // At least 3 pixels, so small decorations stay visible: a scale of 0.2 would give 1.26,
        // while a scale of 2 gives 12.6.
        const float r = std::max(3.0f, d.scale.x * 0.45f * PX);
        _raster.FillCircle(X(d.position.x), Y(d.position.z), r, Vec4(d.color.r, d.color.g, d.color.b, 0.85f));
        const float w = _raster.TextWidth(d.mesh, 10.0f);
        _raster.Text(X(d.position.x) - w / 2, Y(d.position.z) + r + 1.0f, d.mesh, 10.0f, FAINT);
    }
}

void LevelMapPainter::Track() {
    // Tiles of 5 units in alternating colours, beginning 3 units before the start; the last is cut
    // at the end line. From 0 to 100 they begin at -3, 2 and so on up to 97, and the last is 3
    // units long.
    int tile = 0;
    for (float z = _startZ - 3.0f; z < _level.endLine; z += 5.0f, ++tile)
        Rect(-TRACK_HALF_WIDTH, z, TRACK_HALF_WIDTH, std::min(z + 5.0f, _level.endLine),
             tile % 2 ? TRACK_B : TRACK_A);
    for (const PitPiece& p : _level.pits) {
        const bool left = p.side == Side::Left;
        // A pit takes the outer 1.6 units of the track on its side.
        const float inner = TRACK_HALF_WIDTH - 1.6f;
        Rect(left ? -TRACK_HALF_WIDTH : inner, p.z - p.length / 2, left ? -inner : TRACK_HALF_WIDTH,
             p.z + p.length / 2, PIT_COLOR);
        _labels.push_back(
            {Y(p.z), X(TRACK_HALF_WIDTH), fmt::format("pit {}", left ? "left" : "right"), PIT_COLOR});
    }
    Rect(-TRACK_HALF_WIDTH, _level.endLine - 0.2f, TRACK_HALF_WIDTH, _level.endLine + 0.2f, Vec4(1.0f));
    _raster.Frame(X(-TRACK_HALF_WIDTH), Y(_level.endLine + 0.2f), X(TRACK_HALF_WIDTH),
                  Y(_level.endLine - 0.2f), 1.0f, TEXT);
    _labels.push_back({Y(_level.endLine), X(TRACK_HALF_WIDTH), "end line, then the finish", TEXT});
    // The start place: a triangle of dots pointing up the run.
    for (int i = 0; i < 5; ++i)
        _raster.FillCircle(X(0.0f), Y(_startZ + 0.25f * static_cast<float>(i)), 6.0f - static_cast<float>(i),
                           colors::SKY_BLUE);
    _labels.push_back({Y(_startZ), X(TRACK_HALF_WIDTH), "start", colors::SKY_BLUE});
}

// x and z are the bar's centre. Depth is to scale but at least 6 pixels, so a thin piece can still
// be seen: 0.6 units give 8.4 pixels, while 0.2 would give 2.8 and are raised to 6. The border is
// the fill colour at half brightness.
void LevelMapPainter::Bar(float x, float z, float width, float depth, Vec4 color) {
    const float x0 = X(x - width / 2), x1 = X(x + width / 2);
    const float thick = std::max(depth * PX, 6.0f);
    _raster.FillRect(x0, Y(z) - thick / 2, x1, Y(z) + thick / 2, color);
    _raster.Frame(x0, Y(z) - thick / 2, x1, Y(z) + thick / 2, 1.0f,
                  Vec4(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, 1.0f));
}

void LevelMapPainter::Pieces() {
    for (const GatePiece& g : _level.gates) {
        Bar(g.x, g.z, g.width, 0.6f, GateColor(g.tag));
        std::string text = GateTitle(g.tag);
        // Lowers everything after the first character, which needs a title that is not empty.
        // Taking each character as unsigned matters because tolower is undefined for negative
        // values.
        std::transform(text.begin() + 1, text.end(), text.begin() + 1,
                       [](unsigned char c) { return std::tolower(c); });
        if (!g.machine.empty()) text += " machine (" + g.machine + ")";
        if (g.side == Side::Left) text += ", steps left";
        if (g.side == Side::Right) text += ", steps right";
        _labels.push_back({Y(g.z), X(g.x + g.width / 2), text, GateColor(g.tag)});
    }
    for (const SellPiece& s : _level.sells) {
        Bar(s.x, s.z, s.width, 0.6f, colors::MONEY_GREEN);
        _labels.push_back({Y(s.z), X(s.x + s.width / 2), "sell gate", colors::MONEY_GREEN});
    }
    for (const ObstaclePiece& o : _level.obstacles) {
        if (o.dynamic) {
            // The pale band shows the whole reach of the sweeper: with x 0, width 2 and sweep 3 it
            // runs from -4 to 4. It is drawn before the bar, which marks the middle position and
            // has to stay on top.
            Rect(o.x - o.width / 2 - o.sweep, o.z - 0.15f, o.x + o.width / 2 + o.sweep, o.z + 0.15f,
                 Vec4(colors::DANGER.r, colors::DANGER.g, colors::DANGER.b, 0.35f));
            Bar(o.x, o.z, o.width, 0.8f, colors::DANGER);
            _labels.push_back({Y(o.z), X(o.x + o.width / 2 + o.sweep),
                               fmt::format("sweeper, {} each way every {} s", Num(o.sweep), Num(o.period)),
                               colors::DANGER});
        } else {
            Bar(o.x, o.z, o.width, 0.8f, colors::HAZARD);
            _labels.push_back({Y(o.z), X(o.x + o.width / 2), "block", Vec4(0.7f, 0.5f, 0.0f, 1.0f)});
        }
    }
    for (const HandPiece& h : _level.hands) {
        _raster.FillCircle(X(h.x), Y(h.z), 0.6f * PX, Vec4(0.95f, 0.75f, 0.2f, 1.0f));
        _raster.FillCircle(X(h.x), Y(h.z), 0.3f * PX, colors::ACCENT);
        // The leader line starts 0.6 units out, at the rim of the outer circle.
        _labels.push_back({Y(h.z), X(h.x + 0.6f), "hand", Vec4(0.8f, 0.5f, 0.1f, 1.0f)});
    }
}

void LevelMapPainter::Items() {
    for (const ItemPiece& item : _level.items) {
        const float cx = X(item.position.x), cy = Y(item.position.z);
        // A dark disc one pixel larger than the item becomes its outline once the stage colour is
        // drawn over it.
        _raster.FillCircle(cx, cy, 0.4f * PX + 1.0f, TEXT);
        _raster.FillCircle(cx, cy, 0.4f * PX, StageColor(item.stage));
        // Toppings sit 4 pixels apart from left to right in their stored order, the first three at
        // -4, 0 and 4 around the centre of a disc 5.6 pixels in radius.
        float dx = -4.0f;
        for (Topping t : item.toppings) {
            _raster.FillCircle(cx + dx, cy - 1.0f, 2.2f, ToppingColor(t));
            dx += 4.0f;
        }
    }
}

void LevelMapPainter::Ruler() {
    // The first multiple of ten inside the picture: a _zMin of 14 starts the ruler at 20.
    const float first = std::ceil(_zMin / 10.0f) * 10.0f;
    for (float z = first; z <= _zMax; z += 10.0f) {
        _raster.FillRect(LEFT - 8.0f, Y(z) - 0.5f, LEFT, Y(z) + 0.5f, TEXT);
        _raster.FillRect(LEFT, Y(z) - 0.5f, X(HALF_VIEW), Y(z) + 0.5f, Vec4(1.0f, 1.0f, 1.0f, 0.35f));
        const std::string text = Num(z);
        _raster.Text(LEFT - 10.0f - _raster.TextWidth(text, 12.0f), Y(z) - 7.0f, text, 12.0f, TEXT);
    }
}

void LevelMapPainter::Labels() {
    // Sorting by y puts the labels in order from the top down, so the single pass below only has
    // to push them downwards and leader lines keep the order of their pieces.
    std::sort(_labels.begin(), _labels.end(), [](const Label& a, const Label& b) { return a.y < b.y; });
    const float column = X(HALF_VIEW) + 12.0f;
    float next = TOP;
    for (const Label& l : _labels) {
        // A label stands level with its piece unless the one above needs the room: pieces at 200,
        // 205 and 300 get labels at 200, 217 and 300.
        const float y = std::max(l.y, next);
        next = y + LABEL_GAP;
        _raster.FillRect(l.fromX + 2.0f, l.y - 0.5f, column - 4.0f, l.y + 0.5f, FAINT);
        // The leader runs level from the piece to the column; this upright stroke joins it to the
        // label's height where the label was pushed down.
        _raster.FillRect(column - 4.0f, std::min(l.y, y) - 0.5f, column - 3.0f, std::max(l.y, y) + 0.5f,
                         FAINT);
        _raster.FillCircle(column + 3.0f, y, 3.5f, l.color);
        _raster.Text(column + 11.0f, y - LABEL_SIZE * 0.6f, l.text, LABEL_SIZE, TEXT);
    }
}

void LevelMapPainter::Title() {
    // Painted after the map, so the band also covers whatever reached up into it.
    _raster.FillRect(0.0f, 0.0f, static_cast<float>(_raster.Width()), TOP - 8.0f,
                     Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    _raster.Text(14.0f, 10.0f, _level.name, 26.0f, TEXT);
    size_t hazards =
        _level.obstacles.size() + _level.pits.size() + _level.abysses.size() + _level.hands.size();
    const std::string stats =
        fmt::format("{} · {} items · {} gates · {} sell gates · {} hazards · {} long",
                    std::filesystem::path(_level.file).filename().string(), _level.items.size(),
                    _level.gates.size(), _level.sells.size(), hazards, Num(_level.endLine - _startZ));
    _raster.Text(14.0f, 44.0f, stats, 13.0f, TEXT);
    float x = 14.0f;
    for (ItemStage s : {ItemStage::Start, ItemStage::Flour, ItemStage::Dough, ItemStage::Cake,
                        ItemStage::Cake2, ItemStage::King}) {
        _raster.FillCircle(x + 6.0f, 84.0f, 6.5f, TEXT);
        _raster.FillCircle(x + 6.0f, 84.0f, 5.5f, StageColor(s));
        // Text returns the width it drew, so each entry starts where the last one ended: a name 40
        // pixels wide moves x on by 16 for the dot, 40, and 14 for the gap, 70 in all.
        x += 16.0f + _raster.Text(x + 16.0f, 76.0f, ItemStageName(s), 13.0f, TEXT) + 14.0f;
    }
}

bool DrawLevelMap(const LevelFile& level, const std::filesystem::path& png, std::string& error) {
    const float startZ = level.startZ;
    // Written as a negation so that a NaN end line is refused too; the raster's height would
    // otherwise be computed from it.
    if (!(level.endLine > startZ)) {
        error = fmt::format("{}: endLine: expected an end line past the start ({}), got {}", level.file,
                            startZ, level.endLine);
        return false;
    }
    LevelMapPainter painter(level, startZ);
    // The font must be there before Paint, because without one the raster leaves out text and
    // measures it as zero.
    if (!painter.Raster().LoadMapFont(error)) return false;
    painter.Paint();
    return painter.Raster().WritePng(png, error);
}

} // namespace app
