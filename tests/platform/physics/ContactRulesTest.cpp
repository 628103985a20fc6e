/*
 * Builds small scenes by hand, steps the physics and checks which boxes are in contact, by the
 * contact count, by the enter, stay and exit lines that the objects record, or by both. Most tests
 * are tables: a case holds its setup or a callback that changes the scene, and a shared loop
 * builds a fresh scene per run, applies the case and checks the result, so no contacts or marks
 * carry over between cases. The order inside a loop matters, because a change has to land between
 * building or settling the scene and the step whose result is checked. Take is also called without
 * a check where earlier lines would otherwise mix with those of the step under test. The later
 * tests aim at moves and edits that reach a collider indirectly, through an ancestor or after it
 * has settled.
 */
#include "PhysicsFixture.h"

#include <gmock/gmock.h>

namespace platform::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Where b is placed relative to a, which stays at the origin. Both are unit cubes, so the distance
// between their centres along x decides whether they meet.
enum class Layout {
    Overlapping, // b half inside a
    Touching,    // faces touch
    Apart,       // a small gap
    ChildOfA,    // b is a child of a, at the same place
};

// One pair of boxes and whether it should be in contact after a single step. The flags describe
// the boxes as built; a change callback may alter them, so the expected result belongs to the
// state after it.
struct RuleCase {
    std::string name;
    bool aTrigger;
    bool aBody;
    bool bTrigger;
    bool bBody;
    Layout layout;
    // Runs after both are built, before the step.
    std::function<void(World&, GameObject& a, GameObject& b)> change;
    bool meets;
};

// Each cube reaches 0.5 from its centre, so a distance of 1.0 puts the faces exactly together and
// 1.01 leaves a gap of 0.01. ChildOfA leaves the switch and shares the origin, which is also where
// a stands.
Vec3 PositionOfB(Layout layout) {
    switch (layout) {
    case Layout::Overlapping:
        return {0.5f, 0, 0};
    case Layout::Touching:
        return {1.0f, 0, 0};
    case Layout::Apart:
        return {1.01f, 0, 0};
    case Layout::ChildOfA:
        break;
    }
    return {0, 0, 0};
}

TEST(ContactRulesTest, WhichPairsMeet) {
    const auto none = [](World&, GameObject&, GameObject&) {};
    // A pair meets when both colliders are active and enabled, at least one is a trigger, at least
    // one belongs to a rigidbody, and the two do not belong to the same one. A collider belongs to
    // the nearest rigidbody on itself or above it, which is why a trigger under the mover is
    // ignored until it gets a body of its own. Touching faces count as contact.
    const RuleCase cases[] = {
        {"moving solid into a trigger", false, true, true, false, Layout::Overlapping, none, true},
        {"moving trigger over a solid", true, true, false, false, Layout::Overlapping, none, true},
        {"two moving triggers", true, true, true, true, Layout::Overlapping, none, true},
        {"moving and static trigger", true, true, true, false, Layout::Overlapping, none, true},
        {"two moving solids", false, true, false, true, Layout::Overlapping, none, false},
        {"two static triggers", true, false, true, false, Layout::Overlapping, none, false},
        {"static solid in a static trigger", false, false, true, false, Layout::Overlapping, none, false},
        {"faces touching", false, true, true, false, Layout::Touching, none, true},
        {"a small gap", false, true, true, false, Layout::Apart, none, false},
        {"same body: trigger under the mover", false, true, true, false, Layout::ChildOfA, none, false},
        {"child with a body of its own", false, true, true, true, Layout::ChildOfA, none, true},
        {"child of a static trigger, with a body", true, false, false, true, Layout::ChildOfA, none, true},
        {"body on an ancestor two levels up", true, false, false, false, Layout::Overlapping,
         [](World& world, GameObject&, GameObject& b) {
             // Neither box has a rigidbody here. The one on root, two levels above b, is what
             // makes the pair count, so the lookup may not stop at the direct parent.
             GameObject& root = world.CreateObject("root");
             root.AddComponent<Rigidbody>();
             GameObject& middle = world.CreateObject("middle", &root.GetTransform());
             b.GetTransform().SetParent(&middle.GetTransform(), true);
             world.AwakePending();
         },
         true},
        {"collider disabled", false, true, true, false, Layout::Overlapping,
         [](World&, GameObject& a, GameObject&) { a.GetComponent<BoxCollider>()->SetEnabled(false); }, false},
        {"trigger's object inactive", false, true, true, false, Layout::Overlapping,
         [](World&, GameObject&, GameObject& b) { b.SetActive(false); }, false},
        {"trigger's parent inactive", false, true, true, false, Layout::Overlapping,
         [](World& world, GameObject&, GameObject& b) {
             // b itself stays active; only its parent is switched off. The collider must still
             // drop out, because activity depends on the whole chain above it.
             GameObject& holder = world.CreateObject("holder");
             b.GetTransform().SetParent(&holder.GetTransform(), true);
             holder.SetActive(false);
         },
         false},
        {"another component disabled", false, true, true, false, Layout::Overlapping,
         [](World&, GameObject& a, GameObject&) { a.GetComponent<NoticeRecorder>()->SetEnabled(false); },
         true},
        {"rigidbody disabled still counts", false, true, true, false, Layout::Overlapping,
         [](World&, GameObject& a, GameObject&) { a.GetComponent<Rigidbody>()->SetEnabled(false); }, true},
    };
    for (const RuleCase& c : cases) {
        PhysicsScene scene;
        GameObject& a = scene.MakeBox("a", {{0, 0, 0}, Vec3(1.0f), c.aTrigger, c.aBody, nullptr});
        Transform* parent = c.layout == Layout::ChildOfA ? &a.GetTransform() : nullptr;
        GameObject& b = scene.MakeBox("b", {PositionOfB(c.layout), Vec3(1.0f), c.bTrigger, c.bBody, parent});
        // The change comes before the first step, so the physics meets the pair in its final
        // state. A pair that should not meet gives no lines at all, rather than an enter followed
        // by an exit.
        c.change(scene.world, a, b);
        scene.Step();
        if (c.meets) {
            // One contact gives two lines, one for each object, but counts once. The order of the
            // two lines is left open here.
            EXPECT_THAT(scene.Take(), UnorderedElementsAre("a enter b", "b enter a")) << c.name;
            EXPECT_EQ(scene.world.Physics().ContactCount(), 1u) << c.name;
        } else {
            EXPECT_THAT(scene.Take(), IsEmpty()) << c.name;
            EXPECT_EQ(scene.world.Physics().ContactCount(), 0u) << c.name;
        }
    }
}

// Rotated and scaled objects, through the hierarchy, against an axis-aligned trigger of 2 x 2 x 2.
struct PlacementCase {
    // A unit cube under a scaled holder. The position is in world space, while the rotation and
    // the scale are the item's own, relative to the holder.
    std::string name;
    Vec3 parentScale;
    Vec3 position;
    Vec3 euler;
    Vec3 localScale;
    bool meets;
};

TEST(ContactRulesTest, RotatedAndScaledBoxes) {
    // About 0.707, the reach along x of a unit cube turned 45 degrees about y. The gate's face is
    // at x = 1, so a centre at 1 + d - 0.03 puts the corner at 0.97, inside, and 1 + d + 0.03 puts
    // it at 1.03, outside.
    const float d = std::sqrt(0.5f); // half diagonal of a unit square
    // The distances are chosen so that ignoring a rotation or a scale flips the result. A length
    // of 4 turned onto z reaches from 2.4 back to 0.4, inside the gate, but unturned only to 1.9.
    // A parent scale of 3 brings the near face from 1.7 to 0.7, and a scale of 0.1 moves it from
    // 0.6 out to 1.05.
    const PlacementCase cases[] = {
        {"turned 45, corner reaches", Vec3(1.0f), {1.0f + d - 0.03f, 0, 0}, {0, 45, 0}, Vec3(1.0f), true},
        {"turned 45, corner short", Vec3(1.0f), {1.0f + d + 0.03f, 0, 0}, {0, 45, 0}, Vec3(1.0f), false},
        {"stretched along its own x, turned to z", Vec3(1.0f), {0, 0, 2.4f}, {0, 90, 0}, {4, 1, 1}, true},
        {"stretched along its own x, not turned", Vec3(1.0f), {0, 0, 2.4f}, {0, 0, 0}, {4, 1, 1}, false},
        {"scaled by the parent", {3, 1, 1}, {2.2f, 0, 0}, {0, 0, 0}, Vec3(1.0f), true},
        {"shrunk by the parent", {0.1f, 1, 1}, {1.1f, 0, 0}, {0, 0, 0}, Vec3(1.0f), false},
    };
    for (const PlacementCase& c : cases) {
        PhysicsScene scene;
        scene.Trigger("gate", {0, 0, 0}, Vec3(2.0f));
        GameObject& holder = scene.world.CreateObject("holder");
        holder.GetTransform().SetLocalScale(c.parentScale);
        GameObject& item =
            scene.MakeBox("item", {{0, 0, 0}, Vec3(1.0f), false, true, &holder.GetTransform()});
        // Set in world space once the holder's scale is in place. As a local position, 2.2 under a
        // scale of 3 would land at 6.6.
        item.GetTransform().SetPosition(c.position);
        item.GetTransform().SetLocalEulerAngles(c.euler);
        item.GetTransform().SetLocalScale(c.localScale);
        scene.Step();
        EXPECT_EQ(scene.world.Physics().ContactCount(), c.meets ? 1u : 0u) << c.name;
    }
}

TEST(ContactRulesTest, BoxFollowsItsParentAndItsOwnFields) {
    // A static trigger under a parent: the box must follow when only the parent moves, and when
    // its centre or size changes, although its own transform did not change.
    PhysicsScene scene;
    scene.Mover("item", {0, 0, 10});
    GameObject& track = scene.world.CreateObject("track");
    GameObject& gate = scene.MakeBox("gate", {{0, 0, 0}, Vec3(1.0f), true, false, &track.GetTransform()});
    scene.Step();
    EXPECT_EQ(scene.world.Physics().ContactCount(), 0u);

    track.GetTransform().SetPosition({0, 0, 10});
    scene.Step();
    EXPECT_EQ(scene.world.Physics().ContactCount(), 1u);

    // The centre is an offset from the object, so with the track at 10 the box now stands around z
    // = 15, away from the item at 10.
    scene.ColliderOf(gate).center = {0, 0, 5};
    scene.Step();
    EXPECT_EQ(scene.world.Physics().ContactCount(), 0u);

    // Half of 11 is 5.5, so the box around z = 15 now spans 9.5 to 20.5 and covers the item again,
    // with the offset centre still in force.
    scene.ColliderOf(gate).size = {1, 1, 11};
    scene.Step();
    EXPECT_EQ(scene.world.Physics().ContactCount(), 1u);
}

// A box under a parent that only moves keeps the shape it was built with. A turn or a scale
// above it, a new parent or a scale of its own must reach it, also when something read its
// transform in between, and the new shape must hold while it goes on moving.
struct ShapeCase {
    // The change is called twice in a run, first with on set to apply the new shape and later with
    // on cleared to restore the old one, so both directions are checked.
    std::string name;
    std::function<void(GameObject& cart, GameObject& holder, GameObject& item, bool on)> change;
};

TEST(ContactRulesTest, BoxThatOnlyMovesTakesEveryChangeOfShapeAboveIt) {
    const ShapeCase cases[] = {
        {"holder shrinks along x",
         [](GameObject&, GameObject& holder, GameObject&, bool on) {
             holder.GetTransform().SetLocalScale(on ? Vec3(0.5f, 1, 1) : Vec3(1.0f));
         }},
        {"grandparent shrinks, the item read before the step",
         [](GameObject& cart, GameObject&, GameObject& item, bool on) {
             cart.GetTransform().SetLocalScale(on ? Vec3(0.5f, 1, 1) : Vec3(1.0f));
             (void)item.GetTransform().Position();
         }},
        {"holder turns a quarter about y",
         [](GameObject&, GameObject& holder, GameObject&, bool on) {
             // A turn of -90 about y carries the item's place from x = 2.2 to z = 2.2, where the
             // side gate stands.
             holder.GetTransform().SetLocalEulerAngles({0, on ? -90.0f : 0.0f, 0});
         }},
        {"item grows along x",
         [](GameObject&, GameObject&, GameObject& item, bool on) {
             item.GetTransform().SetLocalScale(on ? Vec3(1.5f, 1, 1) : Vec3(1.0f));
         }},
        {"item moved under a shrunk holder, keeping its local pose",
         [](GameObject& cart, GameObject& holder, GameObject& item, bool on) {
             // Child 1 is the shrunk holder because it is created second under the cart. Adding
             // another child to the cart before it would break this lookup.
             Transform* shrunk = cart.GetTransform().Child(1);
             item.GetTransform().SetParent(on ? shrunk : &holder.GetTransform(), false);
         }},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        GameObject& near = scene.Trigger("near gate", {0, 0, 0});
        GameObject& side = scene.Trigger("side gate", {0, 0, 2.2f});
        GameObject& cart = scene.world.CreateObject("cart");
        GameObject& holder = scene.world.CreateObject("holder", &cart.GetTransform());
        holder.AddComponent<Rigidbody>();
        GameObject& shrunk = scene.world.CreateObject("shrunk", &cart.GetTransform());
        // Both possible parents carry a rigidbody, so the item belongs to a moving body before and
        // after it changes parent, and only its shape is under test.
        shrunk.AddComponent<Rigidbody>();
        shrunk.GetTransform().SetLocalScale({0.5f, 1, 1});
        GameObject& item =
            scene.MakeBox("item", {{2.2f, 0, 0}, {3, 1, 1}, false, false, &holder.GetTransform()});
        scene.world.AwakePending();
        // Works out the right count from the boxes as they are now, testing the item against each
        // gate directly. The gates have no rigidbody and so cannot add a contact between
        // themselves.
        const auto expected = [&] {
            const OrientedBox box = scene.ColliderOf(item).WorldBox();
            return static_cast<size_t>(box.Overlaps(scene.ColliderOf(near).WorldBox())) +
                   static_cast<size_t>(box.Overlaps(scene.ColliderOf(side).WorldBox()));
        };
        // Guards against an empty success: if the item never reached a gate, the count and the
        // expectation would agree on zero at every step.
        bool met = false;
        for (int step = 0; step < 12; ++step) {
            // Steps 0 to 2 only move the item, step 3 applies the change, steps 4 to 7 move it in
            // the new shape, and step 8 restores the old shape. The change and the small move fall
            // in the same step, so the move must not hide the change.
            if (step == 3 || step == 8) c.change(cart, holder, item, step == 3);
            // Only moved, the way a stack's items follow: a little along local z each step.
            Vec3 p = item.GetTransform().LocalPosition();
            // Adds up to just -0.06 over the twelve steps, so the change of shape decides the
            // contacts, not the drift.
            p.z += step % 2 == 0 ? 0.01f : -0.02f;
            item.GetTransform().SetLocalPosition(p);
            scene.Step();
            EXPECT_EQ(scene.world.Physics().ContactCount(), expected()) << "step " << step;
            met = met || expected() > 0;
        }
        EXPECT_TRUE(met) << "the change never brought the item to a gate";
    }
}

TEST(ContactRulesTest, BoxFollowsAnyAncestorAcrossReparentingAndDestruction) {
    // The physics walks a moved subtree only where it holds colliders: a box two levels under the
    // moved object, one moved under a new parent, and one whose sibling subtree was destroyed must
    // all still follow.
    PhysicsScene scene;
    scene.Mover("item", {0, 0, 10});
    GameObject& track = scene.world.CreateObject("track");
    GameObject& holder = scene.world.CreateObject("holder", &track.GetTransform());
    scene.world.CreateObject("plain", &holder.GetTransform()); // no collider below it
    scene.MakeBox("gate", {{0, 0, 0}, Vec3(1.0f), true, false, &holder.GetTransform()});
    scene.Step();
    EXPECT_EQ(scene.world.Physics().ContactCount(), 0u);

    track.GetTransform().SetPosition({0, 0, 10});
    scene.Step();
    EXPECT_EQ(scene.world.Physics().ContactCount(), 1u);

    GameObject& cart = scene.world.CreateObject("cart");
    GameObject& spare = scene.world.CreateObject("spare", &cart.GetTransform());
    // Gives the cart a second subtree with a collider, to be destroyed later. At z = 30 it stays
    // clear of the item at 10, even when the cart moves by -10, and so never adds to the count.
    scene.MakeBox("spare box", {{0, 0, 30}, Vec3(1.0f), true, false, &spare.GetTransform()});
    // The gate has to keep its world place at z = 10 through the change of parent. That is why the
    // contact survives the track's return to 0, why the cart at -10 takes the gate to 0, and why
    // the cart back at 0 returns it to 10.
    holder.GetTransform().SetParent(&cart.GetTransform());
    track.GetTransform().SetPosition({0, 0, 0}); // no longer its ancestor
    scene.Step();
    EXPECT_EQ(scene.world.Physics().ContactCount(), 1u);
    cart.GetTransform().SetPosition({0, 0, -10});
    scene.Step();
    EXPECT_EQ(scene.world.Physics().ContactCount(), 0u);

    // A destroyed object stays until the frame ends, so a frame is run before the cart moves. The
    // gate must still follow the cart once the other subtree with a collider is gone.
    scene.world.Destroy(&spare);
    scene.world.Step(1.0f / 60.0f);
    cart.GetTransform().SetPosition({0, 0, 0});
    scene.Step();
    EXPECT_EQ(scene.world.Physics().ContactCount(), 1u);
}

// A holder's move looks at its children only while some child with colliders was not marked in
// the same step. Marks that go stale within the step (the marked child leaves or loses its
// collider) must not let the holder skip an unmarked sibling.
struct HolderCase {
    // The callback runs after first has moved and before the holder moves, all without a step in
    // between unless the callback runs a frame itself.
    std::string name;
    std::function<void(PhysicsScene& scene, GameObject& first, GameObject& other)> between;
};

TEST(ContactRulesTest, HolderMovedAfterSomeChildrenMovedCarriesTheRest) {
    const HolderCase cases[] = {
        {"first only moved", [](PhysicsScene&, GameObject&, GameObject&) {}},
        {"first moved out to the root", [](PhysicsScene&, GameObject& first,
                                           GameObject&) { first.GetTransform().SetParent(nullptr, true); }},
        {"first destroyed at the end of a frame without a step",
         [](PhysicsScene& scene, GameObject& first, GameObject&) {
             scene.world.Destroy(&first);
             // Half a fixed step is too short for the physics to run, yet the frame ends and
             // removes first. What its move marked is therefore still pending when the holder
             // moves.
             scene.world.Step(PhysicsWorld::FIXED_DELTA_TIME / 2.0f);
         }},
        {"first moved to a sibling holder marked in the same step",
         [](PhysicsScene& scene, GameObject& first, GameObject&) {
             // The spare holder's box is marked by the spare's own move, so first, already marked,
             // arrives among children that are marked as well. The old holder must not go on
             // counting first as its own.
             GameObject& spare = scene.world.CreateObject("spare");
             scene.MakeBox("spare box", {{0, 0, -20}, Vec3(1.0f), false, true, &spare.GetTransform()});
             spare.GetTransform().SetPosition({0, 0, -21});
             first.GetTransform().SetParent(&spare.GetTransform(), true);
         }},
        {"a collider added under the other",
         [](PhysicsScene& scene, GameObject&, GameObject& other) {
             // Adds a collider below other after first has been marked. Its height of 5 keeps it
             // clear of the gate, so other alone is meant to touch it.
             scene.MakeBox("tail", {{0, 5, 0}, Vec3(1.0f), false, false, &other.GetTransform()});
         }},
    };
    for (const HolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        scene.Trigger("gate", {0, 0, 10});
        GameObject& holder = scene.world.CreateObject("holder");
        holder.AddComponent<Rigidbody>();
        GameObject& first =
            scene.MakeBox("first", {{3, 0, 0}, Vec3(1.0f), false, false, &holder.GetTransform()});
        GameObject& other =
            scene.MakeBox("other", {{0, 0, 0}, Vec3(1.0f), false, false, &holder.GetTransform()});
        scene.Step();
        EXPECT_EQ(scene.world.Physics().ContactCount(), 0u);

        // Moves first on its own, so that it is marked before the holder. Its x of 3 keeps it
        // beside the gate when the holder arrives at z = 10.
        first.GetTransform().SetLocalPosition({3, 0, 1});
        c.between(scene, first, other);
        holder.GetTransform().SetPosition({0, 0, 10});
        scene.Step();
        // Only other's line is required, as other is the sibling that was not marked by a move of
        // its own. If the holder skipped it, its box would stay at z = 0 and no enter would come.
        EXPECT_THAT(scene.Take(), ::testing::Contains("other enter gate"));
    }
}

TEST(ContactRulesTest, NonFiniteBoxIsReportedAndMeetsNothing) {
    PhysicsScene scene;
    scene.Trigger("gate", {0, 0, 0});
    GameObject& item = scene.Mover("item", {0, 0, 0});
    scene.Step();
    // Drops the enter lines of the first step, so that the check after the bad position sees only
    // what that position caused.
    scene.Take();

    item.GetTransform().SetPosition({std::nanf(""), 0, 0});
    scene.Step(3);
    EXPECT_THAT(scene.Take(), IsEmpty()); // ended without an exit
    EXPECT_EQ(scene.world.Physics().ContactCount(), 0u);
    // An ASSERT, because the next check reads the first log line and needs it to exist.
    ASSERT_EQ(scene.world.GetLog().Lines().size(), 1u); // once, not once per step
    EXPECT_NE(scene.world.GetLog().Lines()[0].text.find("'item'"), std::string::npos);

    item.GetTransform().SetPosition({0, 0, 0});
    scene.Step();
    // The contact ended while the position was not finite, so coming back gives an enter and not a
    // stay.
    EXPECT_THAT(scene.Take(), ElementsAre("item enter gate", "gate enter item"));
}

// A change to a collider of no moving body, made once it has settled out of the per-step sweep,
// must be seen exactly as one made while it is still in the sweep.
struct SettledCase {
    // Build and change are separate so that the same change can be made to a fresh scene and to
    // one that has settled. The heard lines must be the same in both.
    std::string name;
    std::function<void(PhysicsScene&)> build; // an item moving body at the origin is there already
    std::function<void(PhysicsScene&)> change;
    std::vector<std::string> heard; // on the step after the change
};

// The build and change callbacks share only the scene, so objects are found again by name. A
// missing one is reported with that name.
GameObject& Named(PhysicsScene& scene, const std::string& name) {
    GameObject* object = scene.world.Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
}

TEST(ContactRulesTest, ChangesReachSettledColliders) {
    // These lists are compared as vectors, so the order counts too: the item's line comes before
    // the gate's.
    const std::vector<std::string> enter = {"item enter gate", "gate enter item"};
    const std::vector<std::string> stay = {"item stay gate", "gate stay item"};
    const std::vector<std::string> exit = {"item exit gate", "gate exit item"};
    // The position is captured by value because the returned function runs later, after this call
    // has ended.
    const auto gateAt = [](Vec3 position) {
        return [position](PhysicsScene& s) { s.Trigger("gate", position); };
    };
    const SettledCase cases[] = {
        {"its parent moves it onto the item",
         [](PhysicsScene& s) {
             GameObject& track = s.world.CreateObject("track");
             track.GetTransform().SetPosition({0, 0, 10});
             s.MakeBox("gate", {{0, 0, 10}, Vec3(1.0f), true, false, &track.GetTransform()});
         },
         [](PhysicsScene& s) {
             // The gate was built at the same world place as the track, z = 10, so moving the
             // track to 0 puts it right on the item.
             Named(s, "track").GetTransform().SetPosition({0, 0, 0});
         },
         enter},
        {"its centre moves onto the item", gateAt({0, 0, 10}),
         [](PhysicsScene& s) {
             s.ColliderOf(Named(s, "gate")).center = {0, 0, -10};
         },
         enter},
        {"it grows over the item", gateAt({0, 0, 10}),
         [](PhysicsScene& s) {
             // Half of 30 is 15, so the box around z = 10 spans -5 to 25 and takes in the item at
             // 0.
             s.ColliderOf(Named(s, "gate")).size = {1, 1, 30};
         },
         enter},
        {"a solid box becomes a trigger",
         [](PhysicsScene& s) {
             s.MakeBox("gate", {{0, 0, 0}, Vec3(1.0f), false, false, nullptr});
         },
         [](PhysicsScene& s) { s.ColliderOf(Named(s, "gate")).isTrigger = true; }, enter},
        {"a rigidbody makes a solid box move",
         [](PhysicsScene& s) {
             // Wall and gate overlap from the start but neither has a rigidbody, so nothing is
             // heard until the wall gets one. At z = 20 both are away from the item.
             s.MakeBox("wall", {{0, 0, 20}, Vec3(1.0f), false, false, nullptr});
             s.Trigger("gate", {0, 0, 20});
         },
         [](PhysicsScene& s) {
             Named(s, "wall").AddComponent<Rigidbody>();
             s.world.AwakePending();
         },
         {"wall enter gate", "gate enter wall"}},
        {"its object is activated",
         [](PhysicsScene& s) {
             s.Trigger("gate", {0, 0, 0}).SetActive(false);
         },
         [](PhysicsScene& s) { Named(s, "gate").SetActive(true); }, enter},
        {"its collider is enabled",
         [](PhysicsScene& s) {
             s.ColliderOf(s.Trigger("gate", {0, 0, 0})).SetEnabled(false);
         },
         [](PhysicsScene& s) { s.ColliderOf(Named(s, "gate")).SetEnabled(true); }, enter},
        {"it is moved off the item", gateAt({0, 0, 0}),
         [](PhysicsScene& s) {
             Named(s, "gate").GetTransform().SetPosition({0, 0, 5});
         },
         exit},
        {"it is set where it already is", gateAt({0, 0, 0}),
         [](PhysicsScene& s) {
             // Setting the same position may mark the collider as changed, but the contact must go
             // on as a stay, without an exit or a new enter.
             Named(s, "gate").GetTransform().SetPosition({0, 0, 0});
         },
         stay},
        {"it joins the item's body", gateAt({0, 0, 0}),
         [](PhysicsScene& s) {
             // The boxes still overlap, but now they share a rigidbody, so the contact ends. Both
             // objects are live and hear the exit.
             Named(s, "gate").GetTransform().SetParent(&Named(s, "item").GetTransform(), true);
         },
         exit},
        {"its collider is disabled",
         gateAt({0, 0, 0}),
         [](PhysicsScene& s) { s.ColliderOf(Named(s, "gate")).SetEnabled(false); },
         {}},
    };
    for (const SettledCase& c : cases) {
        for (const bool settled : {false, true}) {
            PhysicsScene scene;
            scene.Mover("item", {0, 0, 0});
            scene.Trigger("post", {0, 0, 100}); // far off: there is always something to settle
            c.build(scene);
            // One step leaves everything in the sweep, while twice SETTLE_STEPS plus one is long
            // enough for still colliders to leave it. The next check confirms that each run really
            // is in the state it is meant to test.
            scene.Step(settled ? 2 * PhysicsWorld::SETTLE_STEPS + 1 : 1);
            EXPECT_EQ(scene.world.Physics().SettledCount() > 0, settled) << c.name;
            // Throws away the enter and stay lines gathered so far, which differ between the short
            // and the long run. What remains is the single step after the change.
            scene.Take();
            c.change(scene);
            scene.Step();
            EXPECT_EQ(scene.Take(), c.heard) << c.name << (settled ? ", settled" : ", not settled");
        }
    }
}

} // namespace
} // namespace platform::testing
