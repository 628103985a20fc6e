#pragma once
// One level as its file describes it: the track from the start of the run to the end line, and
// the pieces standing on it, in world coordinates along the run (+z).
#include "platform/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace content {

// Half the width of the track: pieces stand within x in [-TRACK_HALF_WIDTH, TRACK_HALF_WIDTH].
constexpr float TRACK_HALF_WIDTH = 3.0f;
// Every level's end line lies before the finish area, which stands at the same place for all.
constexpr float MAX_END_LINE_Z = 140.0f;

enum class ItemStage { Start, Flour, Dough, Cake, Cake2, King };
// Cherry sits where the first cream was, Cherry2 where the second cream was.
enum class Topping { Cream, Cream2, Cherry, Cherry2, Chocolate };
enum class Side { None, Left, Right };

struct ItemPiece {
    platform::Vec3 position{0.0f, 0.4f, 0.0f};
    ItemStage stage = ItemStage::Start;
    std::vector<Topping> toppings; // cake forms only
};

// A gate volume across (part of) the track, tagged with its ingredient.
struct GatePiece {
    std::string
        tag; // "Flour", "Dough", "Cake", "Cake2", "KingCake", "Cream", "Cream2", "Cherry", "Chocolate"
    float x = 0.0f;
    float z = 0.0f;
    float width = 6.0f;
    // Topping gates may be machines that slow the run while items pass ("cream" or "cherry")...
    std::string machine;
    // ...and carry a side marker that shifts the player's body out of the machine's way.
    Side side = Side::None;
};

struct ObstaclePiece {
    bool dynamic = false; // a moving hazard sweeps across the track
    float x = 0.0f;
    float z = 0.0f;
    float width = 1.0f;
    float sweep = 0.0f;  // dynamic: half the distance it travels sideways
    float period = 2.0f; // dynamic: seconds for one full sweep
};

struct PitPiece {
    Side side = Side::Left;
    float z = 0.0f;
    float length = 2.0f;
};

struct AbyssPiece {
    float z = 0.0f;
    float length = 6.0f;
};

struct SellPiece {
    float x = 0.0f;
    float z = 0.0f;
    float width = 6.0f;
};

struct HandPiece {
    float x = 0.0f;
    float z = 0.0f;
};

struct DecorationPiece {
    std::string mesh;
    platform::Vec3 position{0.0f};
    platform::Vec3 scale{1.0f};
    float rotationY = 0.0f;
    platform::Vec4 color{1.0f};
};

struct LevelFile {
    std::string file; // where it was read from, for messages
    std::string name;
    float startZ = 0.0f; // where the run of this level begins (its start place), as it was read
    float endLine = 0.0f;
    platform::Vec4 fogColor{0.8f, 0.9f, 1.0f, 1.0f};
    std::vector<ItemPiece> items;
    std::vector<GatePiece> gates;
    std::vector<ObstaclePiece> obstacles;
    std::vector<PitPiece> pits;
    std::vector<AbyssPiece> abysses;
    std::vector<SellPiece> sells;
    std::vector<HandPiece> hands;
    std::vector<DecorationPiece> decorations;
};

const char* ItemStageName(ItemStage stage);
const char* ToppingName(Topping topping);

} // namespace content
