// A level file as the scene builds it: every piece carries the tag, volume and components the game
// reacts to, and the pieces' own geometry does what the game expects of it.
#include "content/LevelBuilder.h"

#include "content/ItemBuilder.h"
#include "content/SweepMover.h"
#include "game/Tags.h"
#include "game/flow/Level.h"
#include "game/stack/StackableCube.h"
#include "game/track/Abyss.h"
#include "game/track/HandFree.h"
#include "game/track/LeftUpgrade.h"
#include "game/track/Obstacle.h"
#include "game/track/PitLeft.h"
#include "game/track/PitRight.h"
#include "game/track/RightUpgrade.h"
#include "game/track/Sell2.h"
#include "game/track/UpgradeCherry.h"
#include "game/track/UpgradeCream.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Animator.h"
#include "platform/scene/MeshRenderer.h"
#include "tests/content/MainSceneFixture.h"

#include <map>

using namespace mainscene;
using content::LevelFile;

namespace {

// One level with each kind of piece the tests below look up. They depend on its numbers and on its
// order: the square item comes before the king one, and each gate tag occurs once, so that names
// such as Gate_Cream are unique.
const char* EVERY_PIECE = R"({"endLine": 130, "fog": [0.9, 0.8, 1.0], "pieces": [
  {"type": "item", "x": -1, "y": 0, "z": 92, "stage": "cake2", "toppings": ["cream2", "chocolate"]},
  {"type": "item", "x": 1, "y": 0, "z": 92, "stage": "king"},
  {"type": "gate", "tag": "Dough", "z": 96},
  {"type": "gate", "tag": "Cream", "z": 100, "x": 1.5, "width": 3, "machine": "cream", "side": "left"},
  {"type": "gate", "tag": "Cherry", "z": 100, "x": -1.5, "width": 3, "machine": "cherry", "side": "right"},
  {"type": "obstacle", "kind": "static", "x": 2, "z": 104, "width": 1.5},
  {"type": "obstacle", "kind": "dynamic", "z": 107, "sweep": 2, "period": 2, "width": 1},
  {"type": "pit", "side": "left", "z": 110, "length": 4},
  {"type": "pit", "side": "right", "z": 114},
  {"type": "abyss", "z": 118, "length": 6},
  {"type": "sell", "z": 122, "x": -1.5, "width": 3},
  {"type": "hand", "x": -2, "z": 126},
  {"type": "decoration", "mesh": "king_cake", "x": -8, "z": 100, "scale": 3, "color": [0.2, 0.6, 0.3]}
]})";

// Builds the level above afresh for each test, in a quiet world without the rest of the main
// scene, so the tests see the pieces as the builder leaves them.
class BuiltLevel : public ::testing::Test {
protected:
    World world{WorldServices::Quiet()};
    // Shared by the fixture and the builder, so a test can check that a gate holds this very
    // object and not a copy.
    std::shared_ptr<PlayerMovementData> movement = std::make_shared<PlayerMovementData>();
    // Borrowed: the world owns the object, and the pointer is good as long as the world is.
    GameObject* root = nullptr;

    void SetUp() override {
        const LevelFile level = LevelFromText(EVERY_PIECE, 0);
        // The level becomes a template first, and the objects the tests search for exist in the
        // world only once it is instantiated.
        root = &world.Instantiate(
            content::BuildLevelTemplate(level, 0, {movement, content::ItemSpawns::Standard()}));
    }

    // Gathers the matches in the world's own order. The pointers are borrowed and stay owned by
    // the world.
    std::vector<GameObject*> Named(const std::string& name) const {
        std::vector<GameObject*> out;
        for (const auto& o : world.Objects())
            if (o->name == name) out.push_back(o.get());
        return out;
    }
    // For names that must occur exactly once. A second object of the same name fails the test,
    // even though the first would do for the caller.
    GameObject& One(const std::string& name) const {
        std::vector<GameObject*> all = Named(name);
        EXPECT_EQ(all.size(), 1u) << name;
        return *all.front();
    }
    // An object without a box counts as no trigger, so callers need no null check of their own.
    static bool TriggerOf(const GameObject& o) {
        const BoxCollider* box = o.GetComponent<BoxCollider>();
        return box != nullptr && box->isTrigger;
    }
};

TEST_F(BuiltLevel, TheRootKnowsItsEndLine) {
    game::Level* level = root->GetComponent<game::Level>();
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(level->YEndLinePosition(), 130.0f);
}

TEST_F(BuiltLevel, ItemsShowTheirStageAndToppings) {
    // Items are found by their component, not by name. The indexes below rely on the world listing
    // them in the order of the level text.
    std::vector<GameObject*> items;
    for (const auto& o : world.Objects())
        if (o->GetComponent<game::StackableCube>() != nullptr) items.push_back(o.get());
    ASSERT_EQ(items.size(), 2u);
    GameObject& square = *items[0];
    EXPECT_NE(square.GetComponent<BoxCollider>(), nullptr);
    // Each stage has its own child slot and just one may show: "cake2" is slot 5, so slots 0 to 4
    // must be off.
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ(square.Child(slot)->ActiveSelf(), slot == 5) << slot;
    // The toppings are children of the stage slot. The two named in the text, "cream2" and
    // "chocolate", switch on 3 and 5, and the other five stay off.
    for (int topping = 0; topping < 7; ++topping)
        EXPECT_EQ(square.Child(5)->Child(topping)->ActiveSelf(), topping == 5 || topping == 3) << topping;
    // The king item shows slot 4 instead. The next check looks under slot 3, which is a different
    // stage, and finds a topping there switched off as well.
    EXPECT_TRUE(items[1]->Child(4)->ActiveSelf());
    EXPECT_FALSE(items[1]->Child(3)->Child(2)->ActiveSelf());
    // An item rests on its base: its collider's centre is half its size up.
    EXPECT_FLOAT_EQ(square.GetComponent<BoxCollider>()->center.Get().y, content::ITEM_HALF_SIZE);
}

TEST_F(BuiltLevel, GatesCarryTheirTagVolumeAndParts) {
    GameObject& dough = One("Gate_Dough");
    EXPECT_EQ(dough.tag, game::tags::DOUGH);
    EXPECT_TRUE(TriggerOf(dough));
    ASSERT_NE(dough.Child(0), nullptr);
    EXPECT_NE(dough.Child(0)->GetComponent<Animator>(), nullptr)
        << "the dough gate's stages play on its first child";

    GameObject& cream = One("Gate_Cream");
    // The "side" in the text decides the component: left gives LeftUpgrade and must not give
    // RightUpgrade too.
    EXPECT_NE(cream.GetComponent<game::LeftUpgrade>(), nullptr);
    EXPECT_EQ(cream.GetComponent<game::RightUpgrade>(), nullptr);
    ASSERT_NE(cream.GetComponent<game::UpgradeCream>(), nullptr);
    // Compares pointers, not contents: an equal copy would fail, because changes made through the
    // gate would not reach the shared object.
    EXPECT_EQ(cream.GetComponent<game::UpgradeCream>()->movementData, movement) << "the one movement asset";
    EXPECT_NE(cream.GetComponent<Animator>(), nullptr);
    GameObject& cherry = One("Gate_Cherry");
    EXPECT_NE(cherry.GetComponent<game::UpgradeCherry>(), nullptr);
    EXPECT_NE(cherry.GetComponent<game::RightUpgrade>(), nullptr);
    // The width of 3 from the text has to reach the trigger itself, since that decides where a
    // passing item meets the gate.
    EXPECT_FLOAT_EQ(cherry.GetComponent<BoxCollider>()->size.Get().x, 3.0f);
    EXPECT_FLOAT_EQ(cherry.GetTransform().Position().x, -1.5f);
}

// Runs one table over the pieces: each must exist once, carry its tag, be a trigger and own its
// component. An empty tag in the table means the piece must have none.
TEST_F(BuiltLevel, HazardsAndSellGatesAreTaggedTriggers) {
    struct Expect {
        const char* name;
        const char* tag;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        bool (*has)(const GameObject&);
    };
    const Expect table[] = {
        {"Obstacle", game::tags::STATIC_OBSTACLE,
         [](const GameObject& o) { return o.GetComponent<game::Obstacle>() != nullptr; }},
        {"MovingObstacle", game::tags::DYNAMIC_OBSTACLE,
         [](const GameObject& o) {
             // A moving obstacle needs both: the component that makes it an obstacle and the mover
             // that swings it.
             return o.GetComponent<game::Obstacle>() && o.GetComponent<content::SweepMover>();
         }},
        {"PitLeft", "", [](const GameObject& o) { return o.GetComponent<game::PitLeft>() != nullptr; }},
        {"PitRight", "", [](const GameObject& o) { return o.GetComponent<game::PitRight>() != nullptr; }},
        {"AbyssLeft", "", [](const GameObject& o) { return o.GetComponent<game::Abyss>() != nullptr; }},
        {"AbyssRight", "", [](const GameObject& o) { return o.GetComponent<game::Abyss>() != nullptr; }},
        {"SellGate", game::tags::SELL,
         [](const GameObject& o) { return o.GetComponent<game::Sell2>() != nullptr; }},
        {"HandFree", game::tags::HAND_FREE2,
         [](const GameObject& o) { return o.GetComponent<game::HandFree>() != nullptr; }},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.name);
        GameObject& piece = One(e.name);
        EXPECT_EQ(piece.tag, e.tag);
        EXPECT_TRUE(TriggerOf(piece));
        EXPECT_TRUE(e.has(piece));
    }
    GameObject& hand = One("HandFree");
    // The trigger object refers to its hand through parentHand, and the animator is looked for
    // there. The link is checked first because the next line follows it.
    ASSERT_TRUE(hand.GetComponent<game::HandFree>()->parentHand);
    EXPECT_NE(hand.GetComponent<game::HandFree>()->parentHand->GetComponent<Animator>(), nullptr);
}

TEST_F(BuiltLevel, EveryPieceCanBeSeen) {
    // Each piece's subtree draws something the renderer knows.
    for (const char* name : {"Gate_Dough", "Gate_Cream", "Obstacle", "MovingObstacle", "PitLeft", "PitRight",
                             "AbyssLeft", "SellGate", "Hand", "Decoration_king_cake"}) {
        SCOPED_TRACE(name);
        const GameObject& piece = One(name);
        // The search covers the subtree, as the renderer may sit on a part below the named object.
        const MeshRenderer* look = piece.GetComponentInChildren<MeshRenderer>();
        ASSERT_NE(look, nullptr);
        EXPECT_FALSE(look->mesh.empty());
        EXPECT_FALSE(look->materials.empty());
    }
}

TEST_F(BuiltLevel, TheFloorLeavesHolesWherePitsAre) {
    // No floor tile covers the middle of the left pit's lane.
    const Vec3 pitMiddle = One("PitLeft").GetTransform().Position();
    for (GameObject* tile : Named("Tile")) {
        const Vec3 p = tile->GetTransform().Position();
        const Vec3 s = tile->GetTransform().LocalScale();
        // The middle lies on a tile when it is less than half the tile's size from the tile's
        // centre on both axes. A tile centred at z 108 with a depth of 4 ends at 110, and a pit
        // middle at z 110 is not covered, since 2 is not less than 2.
        const bool covers = std::abs(p.x - pitMiddle.x) < s.x / 2 && std::abs(p.z - pitMiddle.z) < s.z / 2;
        EXPECT_FALSE(covers) << "a tile at " << p.x << ", " << p.z;
    }
}

// With centre 1, sweep 2 and period 4, a quarter period brings the mover to 1 + 2 = 3, half a
// period back to 1 and three quarters to 1 - 2 = -1. Time 1001 is 250 whole periods and one
// second, so it must give 3 again, with no drift after long play.
TEST(SweepMover, SwingsAboutItsCentreOncePerPeriod) {
    content::SweepMover mover;
    mover.centerX = 1.0f;
    mover.sweep = 2.0f;
    mover.period = 4.0f;
    const std::pair<double, float> table[] = {{0.0, 1.0f},  {1.0, 3.0f}, {2.0, 1.0f},
                                              {3.0, -1.0f}, {4.0, 1.0f}, {1001.0, 3.0f}};
    for (const auto& [time, x] : table)
        EXPECT_NEAR(mover.XAt(time), x, 1e-4f) << time;
    // The same time of 1.0 that gave 3 above must now give the centre, 1, and not a value spoiled
    // by a division by zero.
    mover.period = 0.0f;
    EXPECT_FLOAT_EQ(mover.XAt(1.0), 1.0f) << "no period: it stands still";
}

// What the pieces do to an item, on the main scene: the places the pieces' components move items
// to are in the pieces' own space, so their transforms decide where the items end.
const char* ITEMS_IN_PIECES = R"({"endLine": 130, "pieces": [
  {"type": "pit", "side": "left", "z": 100, "length": 3},
  {"type": "item", "x": -2.2, "y": 0, "z": 100},
  {"type": "pit", "side": "right", "z": 106, "length": 3},
  {"type": "item", "x": 2.2, "y": 0, "z": 106},
  {"type": "hand", "x": -2, "z": 112},
  {"type": "item", "x": -2, "y": 0, "z": 112},
  {"type": "hand", "x": 2, "z": 118},
  {"type": "item", "x": 2, "y": 0, "z": 118},
  {"type": "abyss", "z": 124, "length": 6}
]})";

// Runs the pieces on the main scene, with an item placed at each pit and each hand, and checks
// where the items lie once the movements are over.
TEST(LevelPieces, PitsSwallowHandsCarryOffAndTheAbyssSinks) {
    MainSceneRun s({LevelFromText(ITEMS_IN_PIECES, 0)});
    ASSERT_TRUE(s.problems.empty()) << s.problems.front();
    std::vector<GameObject*> items;
    for (const auto& o : s.world.Objects())
        if (o->GetComponent<game::StackableCube>() != nullptr) items.push_back(o.get());
    // Four items are placed in the text, and their order there gives the indexes: 0 and 1 at the
    // pits, 2 at the left hand, 3 at the right hand.
    ASSERT_EQ(items.size(), 4u);
    // A dropped item beside the track in the abyss stretch.
    GameObject& lost = *items[3];
    // Detached from the level before it is moved, so no parent's transform or movement bears on
    // it. This happens before time is stepped, which takes the item from the right hand's place at
    // z 118 over to the abyss at z 124.
    lost.GetTransform().SetParent(nullptr, true);
    lost.GetTransform().SetPosition({6.0f, 0.0f, 124.0f});
    // Long enough for the pits, the hand and the abyss to finish their movements; the heights
    // below are end positions.
    s.StepSeconds(2.5);

    for (int i : {0, 1}) {
        SCOPED_TRACE(i == 0 ? "left pit" : "right pit");
        const Vec3 p = items[i]->GetTransform().Position();
        // The items started at height 0, so they must have sunk by about 0.9 in the world's space.
        EXPECT_NEAR(p.y, -0.9f, 0.05f) << "down in the hole";
        EXPECT_LT(std::abs(p.x), 3.0f);
        // Items lie at x -2.2 and 2.2 at first, and the absolute value lets one pair of bounds,
        // 1.4 to 3, serve both sides.
        EXPECT_GT(std::abs(p.x), 1.4f) << "under the pit, not the free lane";
    }
    const Vec3 seized = items[2]->GetTransform().Position();
    // The item began at x -2, so it must have moved outwards by more than one unit, while the next
    // check keeps it near floor height.
    EXPECT_LT(seized.x, -3.0f) << "the left hand pulls its catch off the track";
    EXPECT_NEAR(seized.y, 0.04f, 0.1f);
    // The loose item began at height 0 and must end five units down, much deeper than the 0.9 of a
    // pit.
    EXPECT_NEAR(lost.GetTransform().Position().y, -5.0f, 0.05f);
}

} // namespace
