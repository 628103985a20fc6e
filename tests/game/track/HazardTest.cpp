/*
 * Checks what obstacles, pits, the abyss and the sell gate do when a body enters their volume. A
 * contact makes a piece raise a drop request on the event channel; the stack owner answers by
 * cutting the stack at that item, and TrackScene records the request. The tests therefore line up
 * items with Stack(), put a small piece on one of them, run a frame, and compare the requests, the
 * stack, the money and the haptics. Suites with parameters run one body for several pieces, each
 * case adding its own component.
 */
#include "tests/game/support/TrackFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using namespace fixture;

namespace {

// GoogleTest constructs a new fixture for each test, so each one gets a fresh scene and an empty
// request list.
class HazardTest : public ::testing::Test, public TrackScene {};

// ---------------------------------------------------------------- drop requests

struct DropperCase {
    const char* name;
    std::function<void(GameObject&)> add;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
    // instead of the bytes of the struct.
    friend void PrintTo(const DropperCase& c, std::ostream* os) { *os << c.name; }
};

class DropRequests : public HazardTest, public ::testing::WithParamInterface<DropperCase> {};

// Five items are worth 2 each, 10 in all. The hit on the third cuts the stack from 5 to 2, yet the
// money falls just to 8: it is taken per request, not per item that leaves the stack.
TEST_P(DropRequests, EveryEnteringItemAsksForItsOwnDrop) {
    auto items = Stack(5);
    ASSERT_EQ(Stacker::MoneyOnLevel(W()), 10);
    // A small volume that only the third item touches.
    GameObject& hazard = Piece("Hazard", "", items[2]->GetTransform().Position());
    // Piece() has already awakened the volume without a component, so the one added here needs
    // another AwakePending() before the frame runs.
    GetParam().add(hazard);
    W().AwakePending();
    s.Step();
    // Comparing the whole list also shows that the two items behind, dropped along with this one,
    // raised no request of their own.
    ASSERT_EQ(requests, (std::vector<IStackable*>{items[2]}));
    ASSERT_EQ(s.StackSize(), 2u);
    EXPECT_EQ(s.stacker->Stacks()[0].Get(), items[0]);
    EXPECT_EQ(s.stacker->Stacks()[1].Get(), items[1]);
    EXPECT_EQ(Stacker::MoneyOnLevel(W()), 8);

    // An item that is not in the stack asks again; the stack owner only takes the money off.
    StackableCube& loose = Item(hazard.GetTransform().Position());
    s.Step();
    ASSERT_EQ(requests, (std::vector<IStackable*>{items[2], &loose}));
    EXPECT_EQ(s.StackSize(), 2u);
    EXPECT_EQ(Stacker::MoneyOnLevel(W()), 6);
}

// The last argument turns each case into a test name suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DropRequests,
    ::testing::Values(DropperCase{"Obstacle", [](GameObject& o) { o.AddComponent<Obstacle>(); }},
                      DropperCase{"PitLeft", [](GameObject& o) { o.AddComponent<PitLeft>(); }},
                      DropperCase{"PitRight", [](GameObject& o) { o.AddComponent<PitRight>(); }},
                      DropperCase{"Sell2", [](GameObject& o) { o.AddComponent<Sell2>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HazardTest, AnObstacleOnlyDrops) {
    auto items = Stack(3);
    Piece<Obstacle>("Obstacle", "", items[1]->GetTransform().Position());
    s.Step();
    ASSERT_EQ(requests.size(), 1u);
    // Stack() cleared the earlier entries, and without a tag the item has no reaction of its own
    // to add one.
    EXPECT_TRUE(s.Haptics().entries.empty());
    // The dropped items jump away as loose objects; the obstacle takes none of them over.
    EXPECT_EQ(items[1]->GetTransform().Parent(), nullptr);
    EXPECT_EQ(items[2]->GetTransform().Parent(), nullptr);
    // A pit or the sell gate would have disabled the component when taking the item over.
    EXPECT_TRUE(items[1]->IsEnabled());
}

// Both sides of one contact: the item hears of it first (its collider is no trigger), then the
// obstacle.
TEST_F(HazardTest, AMovingObstacleShowsTheHitOnTheItemAndDropsIt) {
    auto items = Stack(3);
    Piece<Obstacle>("Obstacle", "DynamicObstacle", items[1]->GetTransform().Position());
    s.Step();
    EXPECT_EQ(requests, (std::vector<IStackable*>{items[1]}));
    EXPECT_EQ(s.StackSize(), 1u);
    // This haptic is the item's answer to the tag: the untagged obstacle in the test above plays
    // none.
    EXPECT_EQ(Count(HapticPreset::Failure), 1);
    EXPECT_TRUE(items[1]->GetGameObject().ActiveSelf());
}

// The item hides itself in its own reaction, which comes first; the obstacle must still drop it
// and the items behind it, or a hidden item would go on following the player.
TEST_F(HazardTest, AStaticObstacleHidesTheItemAndStillDropsIt) {
    auto items = Stack(3);
    Piece<Obstacle>("Obstacle", "StaticObstacle", items[1]->GetTransform().Position());
    s.Step();
    EXPECT_FALSE(items[1]->GetGameObject().ActiveSelf());
    EXPECT_EQ(requests, (std::vector<IStackable*>{items[1]}));
    EXPECT_EQ(s.StackSize(), 1u);
    // Three items at 2 make 6, and the hit costs 2 once: hiding the item takes off nothing on top
    // of the request.
    EXPECT_EQ(Stacker::MoneyOnLevel(W()), 6 - 2);
}

// ---------------------------------------------------------------- pits

struct PitCase {
    const char* name;
    std::function<void(GameObject&)> add;
    // The resting place in the pit's local space, not in the world.
    Vec3 target;
    friend void PrintTo(const PitCase& c, std::ostream* os) { *os << c.name; }
};

class Pits : public HazardTest, public ::testing::WithParamInterface<PitCase> {};

// Follows one item from the contact, through the change of parent, to the end of the pull.
TEST_P(Pits, TakeTheItemOverAndPullItToTheirLocalTarget) {
    auto items = Stack(3);
    // A scaled, turned pit: the targets are in its own space and the item keeps its world placement.
    GameObject& pit = Piece("Pit", "", items[1]->GetTransform().Position(), Vec3(0.02f));
    // The volume was made 0.02 wide to allow for this scale: 0.02 times 10 is 0.2, small enough to
    // touch one item.
    pit.GetTransform().SetLocalScale(Vec3(10.0f));
    pit.GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    GetParam().add(pit);
    W().AwakePending();
    Transform& t = items[1]->GetTransform();
    s.Step();

    ASSERT_EQ(requests, (std::vector<IStackable*>{items[1]}));
    EXPECT_EQ(Count(HapticPreset::Warning), 1);
    EXPECT_FALSE(items[1]->IsEnabled());
    EXPECT_EQ(t.Parent(), &pit.GetTransform());
    // Keeping the world size under a parent scaled by 10 means that the item's local scale has
    // become 0.1.
    EXPECT_TRUE(math::ApproxEqual(t.LossyScale(), Vec3(1.0f), 1e-4f));
    // The pit's turn of 30 degrees must not carry over to the item either.
    EXPECT_NEAR(glm::length(t.EulerAngles()), 0.0f, 1e-2f);
    // The item behind it was dropped with it but not taken.
    EXPECT_EQ(items[2]->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(items[2]->IsEnabled());

    // The two waits bracket the pull: after about 0.5 s the item is still short of the target, and
    // by about 1.05 s it has arrived.
    s.StepSeconds(0.5);
    EXPECT_FALSE(math::ApproxEqual(t.LocalPosition(), GetParam().target, 1e-4f)) << "still on the way";
    s.StepSeconds(0.55);
    EXPECT_TRUE(math::ApproxEqual(t.LocalPosition(), GetParam().target, 1e-6f));
    EXPECT_EQ(t.Parent(), &pit.GetTransform());
}

// The sides differ chiefly in the sign of y. At the test's scale of 10, a local 0.12 is 1.2 units
// in the world.
INSTANTIATE_TEST_SUITE_P(
    Sides, Pits,
    ::testing::Values(
        PitCase{"PitLeft", [](GameObject& o) { o.AddComponent<PitLeft>(); }, {0.005f, -0.12f, 0.00077f}},
        PitCase{"PitRight", [](GameObject& o) { o.AddComponent<PitRight>(); }, {0.0047f, 0.12f, 0.00077f}}),
    [](const auto& info) { return std::string(info.param.name); });

// The volume is much larger than in the other pit tests, so that the jump lands inside it.
TEST_F(HazardTest, AnItemWhoseDropJumpEndsInsideAPitMeetsItAgain) {
    auto items = Stack(1);
    GameObject& pit = Piece<PitLeft>("Pit", "", items[0]->GetTransform().Position(), {2.0f, 2.0f, 1.6f});
    s.Step();
    ASSERT_EQ(requests.size(), 1u);
    BoxCollider& collider = *items[0]->Collider();
    // The drop switches the collider off for the length of the jump, which is what makes its
    // return count as a new contact.
    EXPECT_FALSE(collider.IsEnabled());
    // The jump gives the collider back after 0.5 s, inside the pit: a new drop request, a new take-over.
    s.StepSeconds(0.55);
    EXPECT_TRUE(collider.IsEnabled());
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(Count(HapticPreset::Warning), 2);
    // One item is worth 2 and each of the two requests takes 2 off, so the total ends at -2: it is
    // not held at zero.
    EXPECT_EQ(Stacker::MoneyOnLevel(W()), 2 - 2 - 2);
    // Long enough for the pull of the second take-over to finish, so the position below is its
    // result and not the jump's.
    s.StepSeconds(1.1);
    EXPECT_EQ(items[0]->GetTransform().Parent(), &pit.GetTransform());
    EXPECT_TRUE(
        math::ApproxEqual(items[0]->GetTransform().LocalPosition(), {0.005f, -0.12f, 0.00077f}, 1e-6f));
}

// ---------------------------------------------------------------- the abyss

TEST_F(HazardTest, TheAbyssSinksALooseItemWithoutADrop) {
    // The item starts at 0.5 and sinks to -5 in about 2 s, so the sample after 1 s must lie
    // strictly between 0 and -5.
    Piece<Abyss>("Abyss", "", {4, 0, 30}, {2, 2, 2});
    StackableCube& item = Item({4, 0.5f, 30});
    s.Step();
    s.StepSeconds(1.0);
    const float halfway = item.GetTransform().Position().y;
    EXPECT_LT(halfway, 0.0f);
    EXPECT_GT(halfway, -5.0f);
    s.StepSeconds(1.05);
    EXPECT_FLOAT_EQ(item.GetTransform().Position().y, -5.0f);
    // An obstacle would have raised a request even for a loose item, as DropRequests shows; the
    // abyss raises none.
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(s.Haptics().entries.empty());
    EXPECT_TRUE(item.IsEnabled());
}

TEST_F(HazardTest, ADroppedItemLandingInTheAbyssSinksOnceItsColliderIsBack) {
    // The ground of the abyss: its top lies just above the landing height of a drop jump.
    Piece<Abyss>("Abyss", "", {0, -0.4f, 30}, {30, 1, 30});
    StackableCube& item = Item({0, 3, 30});
    s.Step();
    // Starts the drop jump directly, without the channel, which is why the request list must still
    // be empty at the end.
    item.OnUnstacked();
    // Stops just before the 0.5 s at which the jump gives the collider back.
    s.StepSeconds(0.45);
    EXPECT_GT(item.GetTransform().Position().y, -0.01f) << "nothing sinks while the collider is off";
    // Covers the last 0.05 s of the jump and then the whole sinking of about 2 s.
    s.StepSeconds(2.2);
    EXPECT_FLOAT_EQ(item.GetTransform().Position().y, -5.0f);
    EXPECT_TRUE(requests.empty());
}

TEST_F(HazardTest, TheAbyssSinksInTheItemsOwnParentSpace) {
    GameObject& shelf = W().CreateObject("Shelf");
    shelf.GetTransform().SetPosition({4, 10, 30});
    Piece<Abyss>("Abyss", "", {4, 10, 30}, {2, 2, 2});
    StackableCube& item = Item({4, 10, 30});
    // Keeps the world position, so under the shelf the item starts at local zero.
    item.GetTransform().SetParent(&shelf.GetTransform(), true);
    s.Step();
    s.StepSeconds(2.05);
    EXPECT_FLOAT_EQ(item.GetTransform().LocalPosition().y, -5.0f);
    // The shelf stands at 10, so a local -5 is 5 in the world; a sink towards a world height would
    // have ended at -5 here.
    EXPECT_FLOAT_EQ(item.GetTransform().Position().y, 5.0f);
}

TEST_F(HazardTest, TheAbyssLeavesAStackedItemInTheStack) {
    auto items = Stack(2);
    Piece<Abyss>("Abyss", "", items[1]->GetTransform().Position());
    s.Step();
    // An obstacle at the same place would have raised one request and cut the stack to a single
    // item.
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(s.StackSize(), 2u);
}

// ---------------------------------------------------------------- what the track ignores

struct IgnoreCase {
    const char* name;
    // Takes the scene as well, because the upgrade pieces must be pointed at its movement
    // component.
    std::function<void(GameObject&, TrackScene&)> add;
    friend void PrintTo(const IgnoreCase& c, std::ostream* os) { *os << c.name; }
};

class IgnoresThePlayer : public HazardTest, public ::testing::WithParamInterface<IgnoreCase> {};

TEST_P(IgnoresThePlayer, AndBodiesThatAreNoItems) {
    s.StartRun();                     // the body's collider is on while playing
    s.movement->MovementSpeed = 0.0f; // stands still; an upgrade gate would write its own speed
    s.Haptics().entries.clear();
    // A moving body of another kind, standing in the same volume.
    GameObject& crate = W().CreateObject("Crate");
    // With a rigidbody and a solid collider the crate can cause contacts, but it has no
    // StackableCube for a piece to act on.
    crate.AddComponent<Rigidbody>();
    crate.AddComponent<BoxCollider>();
    crate.GetTransform().SetPosition(s.player->GetTransform().Position());
    GameObject& piece = Piece("Piece", "", s.player->GetTransform().Position() + Vec3(0, 1, 0), {3, 3, 1});
    GetParam().add(piece, *this);
    W().AwakePending();
    // Positions are copied after everything is awake and before the first frame, so a pull by any
    // of the pieces would show.
    const Vec3 crateAt = crate.GetTransform().Position();
    const Vec3 bodyAt = s.body->GetTransform().Position();
    // A starting amount other than zero reveals changes both ways: a sale by Sell2, for example,
    // would make it 60.
    ShopManager::SetMoney(W(), 50);
    s.StepSeconds(0.5);
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(s.Haptics().entries.empty());
    EXPECT_EQ(ShopManager::Money(W()), 50);
    EXPECT_FLOAT_EQ(s.movement->MovementSpeed, 0.0f);
    EXPECT_EQ(crate.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(math::ApproxEqual(crate.GetTransform().Position(), crateAt, 1e-6f));
    EXPECT_TRUE(math::ApproxEqual(s.body->GetTransform().Position(), bodyAt, 1e-6f));
    EXPECT_EQ(s.body->GetTransform().Parent(), &s.player->GetTransform());
    // The hand switches its own volume off once it has seized something, so this must still be on.
    EXPECT_TRUE(piece.GetComponent<BoxCollider>()->IsEnabled());
    // Just the hand and the upgrade cases carry an animator; for the others this block is skipped.
    if (const Animator* animator = piece.GetComponent<Animator>()) {
        EXPECT_FLOAT_EQ(animator->speed, 1.0f);
        EXPECT_FALSE(animator->GetBool("HandFree2"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, IgnoresThePlayer,
    ::testing::Values(IgnoreCase{"Obstacle", [](GameObject& o, TrackScene&) { o.AddComponent<Obstacle>(); }},
                      IgnoreCase{"PitLeft", [](GameObject& o, TrackScene&) { o.AddComponent<PitLeft>(); }},
                      IgnoreCase{"PitRight", [](GameObject& o, TrackScene&) { o.AddComponent<PitRight>(); }},
                      IgnoreCase{"Abyss", [](GameObject& o, TrackScene&) { o.AddComponent<Abyss>(); }},
                      IgnoreCase{"Sell2", [](GameObject& o, TrackScene&) { o.AddComponent<Sell2>(); }},
                      IgnoreCase{"HandFree",
                                 [](GameObject& o, TrackScene&) {
                                     // The piece serves as its own arm, so the animator that the
                                     // hand would set is the one the test reads.
                                     o.AddComponent<HandFree>().parentHand = &o;
                                     o.AddComponent<Animator>();
                                 }},
                      IgnoreCase{"UpgradeCream",
                                 [](GameObject& o, TrackScene& t) {
                                     // Uses the scene's real movement component, so a speed
                                     // written by the gate would break the check for 0.
                                     o.AddComponent<UpgradeCream>().movementData = t.s.movement;
                                     o.AddComponent<Animator>();
                                 }},
                      IgnoreCase{"UpgradeCherry",
                                 [](GameObject& o, TrackScene& t) {
                                     // Wired like the cream gate, so a reaction to the player
                                     // would show in the speed, the money or the animator.
                                     o.AddComponent<UpgradeCherry>().movementData = t.s.movement;
                                     o.AddComponent<Animator>();
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
