#pragma once
// The meshes the renderer builds. Content names them on a MeshRenderer; the geometry lives here.
// Roughly unit-sized, origin at the base centre unless noted. A mesh of several parts takes one
// material per part, in the order given; a part without its own material uses the last one given.
#include <array>
#include <string_view>

namespace render::mesh {

// Basic shapes.
constexpr std::string_view CUBE = "cube";         // 1 x 1 x 1
constexpr std::string_view SPHERE = "sphere";     // diameter 1
constexpr std::string_view CYLINDER = "cylinder"; // diameter 1, height 1
constexpr std::string_view PLANE = "plane";       // 1 x 1 on xz, facing up, origin at its centre
constexpr std::string_view QUAD = "quad";         // 1 x 1 on xy, facing -z (toward a camera behind it)

// The runner and the hands. character: 0 body, 1 shirt (the skin the shop sells).
constexpr std::string_view CHARACTER = "character"; // ~1.8 tall
constexpr std::string_view HAND = "hand";           // ~1.6 tall open cartoon hand: 0 glove, 1 cuff

// Items (~0.8) on their way to a cake. Cakes: 0 sponge, 1 frosting / plate.
constexpr std::string_view ITEM_START = "item_start"; // an egg in a little cup: 0 egg, 1 cup
constexpr std::string_view ITEM_FLOUR = "item_flour"; // a tied sack: 0 sack, 1 string
constexpr std::string_view ITEM_DOUGH = "item_dough"; // a dough ball on a board: 0 dough, 1 board
constexpr std::string_view CAKE_ROUND = "cake_round";
constexpr std::string_view CAKE_SQUARE = "cake_square";
constexpr std::string_view KING_CAKE =
    "king_cake"; // tall, two tiers and a crown: 0 sponge, 1 frosting, 2 crown

// Toppings, sitting on a cake's top (origin at their base).
constexpr std::string_view TOPPING_CREAM = "topping_cream";
constexpr std::string_view TOPPING_CREAM2 = "topping_cream2";
constexpr std::string_view TOPPING_CHERRY = "topping_cherry";       // 0 cherry, 1 stem
constexpr std::string_view TOPPING_CHOCOLATE = "topping_chocolate"; // a cap with drips

// The track. Floor pieces have their top surface at y = 0 (origin at the top centre).
constexpr std::string_view GATE = "gate";                       // arch ~3 wide, 3 tall: 0 posts, 1 bar
constexpr std::string_view OBSTACLE_STATIC = "obstacle_static"; // 1 x 1 x 1 block: 0 block, 1 stripes
constexpr std::string_view OBSTACLE_DYNAMIC =
    "obstacle_dynamic";                                 // post with a bar spinning about y: 0 post, 1 bar
constexpr std::string_view PIT = "pit";                 // 1 x 1 hole, rim at y = 0: 0 walls, 1 floor
constexpr std::string_view ABYSS = "abyss";             // 1 x 1 dark gap, edges at y = 0
constexpr std::string_view TRACK = "track";             // 1 x 1 tile, 0.5 thick below y = 0: 0 top, 1 sides
constexpr std::string_view FINISH_LINE = "finish_line"; // 6 x 1 chequered strip at y = 0
constexpr std::string_view ELEVATOR = "elevator";       // 3 x 3 platform on a column: 0 platform, 1 column

// The finish and the café.
constexpr std::string_view BONUS_BOARD = "bonus_board"; // 6 wide, 0.3 tall step: 0 board, 1 rim
constexpr std::string_view TRAY = "tray";               // 1.2 x 0.8 serving tray: 0 tray, 1 handles
constexpr std::string_view CAFE = "cafe";               // ~3 x 3 booth: 0 walls, 1 awning, 2 counter top
constexpr std::string_view COUNTER = "counter";         // 2 x 1 x 1 counter: 0 body, 1 top
constexpr std::string_view PERSON = "person";           // a simple guest ~1.6 tall: 0 clothes, 1 head
constexpr std::string_view COIN = "coin";               // diameter 0.6 standing on its edge, facing z

// The level's fog: its first material's colour is the fog and clear colour. Never drawn.
constexpr std::string_view FOG = "fog";

// Every name above, the fog included.
constexpr std::array<std::string_view, 32> ALL = {
    CUBE,
    SPHERE,
    CYLINDER,
    PLANE,
    QUAD,
    CHARACTER,
    HAND,
    ITEM_START,
    ITEM_FLOUR,
    ITEM_DOUGH,
    CAKE_ROUND,
    CAKE_SQUARE,
    KING_CAKE,
    TOPPING_CREAM,
    TOPPING_CREAM2,
    TOPPING_CHERRY,
    TOPPING_CHOCOLATE,
    GATE,
    OBSTACLE_STATIC,
    OBSTACLE_DYNAMIC,
    PIT,
    ABYSS,
    TRACK,
    FINISH_LINE,
    ELEVATOR,
    BONUS_BOARD,
    TRAY,
    CAFE,
    COUNTER,
    PERSON,
    COIN,
    FOG,
};

} // namespace render::mesh
