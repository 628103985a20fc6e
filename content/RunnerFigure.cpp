#include "content/RunnerFigure.h"

#include "content/Looks.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "render/model/SpriteNames.h"

#include <cmath>
#include <string>
#include <string_view>

namespace content {

using platform::GameObject;
using platform::Vec2;
using platform::Vec4;

namespace {

enum class Part { Body, Shirt, Hat, Eye };

// One piece of the figure, in the runner's own metres seen from the front: its centre above the
// feet (a limb's is where it hangs from), its size, and its turn in degrees (counter-clockwise;
// a limb swings about the point it hangs from).
struct Piece {
    std::string_view name;
    std::string_view sprite;
    Vec2 centre;
    Vec2 size;
    float turn;
    Part part;
    bool hangs = false;
};

// Drawn in this order: the arms tuck under the shirt, the hat's puff sits over its band.
constexpr Piece PIECES[] = {
    {"LegL", render::sprite::PILL, {-0.13f, 0.84f}, {0.22f, 0.84f}, -6.0f, Part::Body, true},
    {"LegR", render::sprite::PILL, {0.13f, 0.84f}, {0.22f, 0.84f}, 6.0f, Part::Body, true},
    {"ArmL", render::sprite::PILL, {-0.28f, 1.3f}, {0.17f, 0.6f}, -24.0f, Part::Body, true},
    {"ArmR", render::sprite::PILL, {0.28f, 1.3f}, {0.17f, 0.6f}, 24.0f, Part::Body, true},
    {"Shirt", render::sprite::ROUNDED, {0.0f, 1.08f}, {0.66f, 0.68f}, 0.0f, Part::Shirt},
    {"Head", render::sprite::CIRCLE, {0.0f, 1.6f}, {0.46f, 0.48f}, 0.0f, Part::Body},
    {"EyeL", render::sprite::CIRCLE, {-0.08f, 1.63f}, {0.065f, 0.095f}, 0.0f, Part::Eye},
    {"EyeR", render::sprite::CIRCLE, {0.08f, 1.63f}, {0.065f, 0.095f}, 0.0f, Part::Eye},
    {"HatBand", render::sprite::ROUNDED, {0.0f, 1.88f}, {0.42f, 0.2f}, 0.0f, Part::Hat},
    {"HatPuff", render::sprite::CIRCLE, {0.0f, 2.07f}, {0.58f, 0.32f}, 0.0f, Part::Hat},
};

// The middle of a piece: a limb's lies half its length down from where it hangs, swung by its turn.
Vec2 CentreOf(const Piece& piece) {
    if (!piece.hangs) return piece.centre;
    const float turn = glm::radians(piece.turn);
    return piece.centre + 0.5f * piece.size.y * Vec2(std::sin(turn), -std::cos(turn));
}

// The figure's span in metres (feet to the top of the hat) and the rim around each piece.
constexpr float FIGURE_BOTTOM = 0.0f, FIGURE_TOP = 2.23f;
constexpr float RIM = 0.05f;
const Vec4 EYE{0.12f, 0.1f, 0.14f, 1.0f};
const Vec4 HAT{0.98f, 0.98f, 0.98f, 1.0f};

Vec4 ColourOf(Part part) {
    switch (part) {
    case Part::Body:
        return colors::RUNNER_BLUE;
    case Part::Shirt:
        return colors::WHITE; // dressed later
    case Part::Hat:
        return HAT;
    case Part::Eye:
        return EYE;
    }
    return colors::WHITE;
}

platform::Image& AddPiece(platform::World& world, GameObject& layer, const Piece& piece, float scale,
                          float grow, Vec4 colour) {
    const Vec2 middle = CentreOf(piece);
    const Vec2 centre{middle.x * scale, (middle.y - 0.5f * (FIGURE_BOTTOM + FIGURE_TOP)) * scale};
    GameObject& object = UiRect(world, std::string(piece.name), layer, Vec2(0.5f), centre,
                                (piece.size + Vec2(2.0f * grow)) * scale);
    object.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, piece.turn});
    return AddImage(object, piece.sprite, colour);
}

} // namespace

RunnerFigure& RunnerFigure::Build(platform::World& world, GameObject& parent, float height) {
    GameObject& root = UiRect(world, "RunnerFigure", parent, Vec2(0.5f), Vec2(0.0f), Vec2(height));
    const float scale = height / (FIGURE_TOP - FIGURE_BOTTOM + 2.0f * RIM);
    // Every rim first, so that no piece's rim crosses a piece drawn before it.
    GameObject& rims = UiRect(world, "Rims", root, Vec2(0.5f), Vec2(0.0f), Vec2(height));
    for (const Piece& piece : PIECES)
        if (piece.part != Part::Eye) AddPiece(world, rims, piece, scale, RIM, colors::INK);
    RunnerFigure& figure = root.AddComponent<RunnerFigure>();
    for (const Piece& piece : PIECES) {
        platform::Image& image = AddPiece(world, root, piece, scale, 0.0f, ColourOf(piece.part));
        if (piece.part == Part::Shirt) figure._shirt = &image;
    }
    return figure;
}

void RunnerFigure::Dress(Vec4 skin) {
    if (platform::Image* shirt = _shirt.Get()) shirt->color = skin;
}

} // namespace content
