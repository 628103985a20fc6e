/*
 * Pins down the order in which trigger notices reach a scene's log. Each test builds boxes in a
 * chosen creation order, steps the physics and compares what Take() returns with an exact list, so
 * wording and sequence both count. Three orders are covered: the two sides of one pair, the pairs
 * within one step, and exits against stays and enters.
 */
#include "PhysicsFixture.h"

#include <gmock/gmock.h>

namespace platform::testing {
namespace {

using ::testing::ElementsAre;

struct SideOrderCase {
    std::string name;
    BoxSetup first;  // created first
    BoxSetup second; // created second
    std::vector<std::string> heard;
};

TEST(NoticeOrderTest, WhichSideOfAContactIsToldFirst) {
    const BoxSetup movingSolid{{0, 0, 0}, Vec3(1.0f), false, true, nullptr};
    const BoxSetup staticSolid{{0, 0, 0}, Vec3(1.0f), false, false, nullptr};
    const BoxSetup movingTrigger{{0, 0, 0}, Vec3(1.0f), true, true, nullptr};
    const BoxSetup staticTrigger{{0, 0, 0}, Vec3(1.0f), true, false, nullptr};
    // Both boxes of a row share one centre, so they overlap at once and a single step yields one
    // enter per side. The solid is told before the volume; between two volumes the moving one goes
    // first; when both move, creation order decides.
    const SideOrderCase cases[] = {
        {"solid entering a volume created before it",
         staticTrigger,
         movingSolid,
         {"second enter first", "first enter second"}},
        {"solid entering a volume created after it",
         movingSolid,
         staticTrigger,
         {"first enter second", "second enter first"}},
        {"moving volume over a static solid",
         movingTrigger,
         staticSolid,
         {"second enter first", "first enter second"}},
        {"two volumes: the moving one",
         staticTrigger,
         movingTrigger,
         {"second enter first", "first enter second"}},
        {"two moving volumes: creation order",
         movingTrigger,
         movingTrigger,
         {"first enter second", "second enter first"}},
    };
    for (const SideOrderCase& c : cases) {
        PhysicsScene scene;
        scene.MakeBox("first", c.first);
        scene.MakeBox("second", c.second);
        scene.Step();
        EXPECT_EQ(scene.Take(), c.heard) << c.name;
    }
}

// The same pairs, built in the same order, laid out differently along the sweep axis.
std::vector<std::string> PairOrder(const std::vector<float>& zOf) {
    PhysicsScene scene;
    // Gates reach 5 either way along z while the centres differ by 3 at most, so each item lies in
    // both gates under every layout used. The gates also overlap each other, but two volumes
    // without a body are expected to give no notices.
    scene.Trigger("gate A", {0, 0, zOf[0]}, {1, 1, 10});
    scene.Mover("item 1", {0, 0, zOf[1]});
    scene.Trigger("gate B", {0, 0, zOf[2]}, {1, 1, 10});
    scene.Mover("item 2", {0, 0, zOf[3]});
    scene.Step();
    return scene.Take();
}

TEST(NoticeOrderTest, PairsGoByTheCreationOfTheirColliders) {
    const std::vector<std::string> expected = {
        "item 1 enter gate A", "gate A enter item 1", // (gate A, item 1)
        "item 2 enter gate A", "gate A enter item 2", // (gate A, item 2)
        "item 1 enter gate B", "gate B enter item 1", // (item 1, gate B)
        "item 2 enter gate B", "gate B enter item 2", // (gate B, item 2)
    };
    EXPECT_EQ(PairOrder({0, 1, 2, 3}), expected);
    EXPECT_EQ(PairOrder({3, 2, 1, 0}), expected);
    EXPECT_EQ(PairOrder({1, 3, 0, 2}), expected);
}

TEST_F(PhysicsFixture, ExitsComeBeforeEntersAndStays) {
    // A gate that counts who is inside relies on hearing the leaving item before the others.
    GameObject& leaving = Mover("leaving", {0, 0, 0});
    Mover("staying", {0, 0, 0});
    Trigger("gate", {0, 0, 0});
    GameObject& entering = Mover("entering", {0, 0, 5});
    Step();
    Take();
    // Take() has just dropped the enters of the first step, so the next log holds only one exit,
    // one stay and one enter.
    leaving.GetTransform().SetPosition({0, 0, -5});
    entering.GetTransform().SetPosition({0, 0, 0});
    Step();
    EXPECT_THAT(Take(), ElementsAre("leaving exit gate", "gate exit leaving", "staying stay gate",
                                    "gate stay staying", "entering enter gate", "gate enter entering"));
}

} // namespace
} // namespace platform::testing
