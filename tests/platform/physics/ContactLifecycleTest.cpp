#include "PhysicsFixture.h"

#include <algorithm>
#include <fmt/format.h>
#include <gmock/gmock.h>

namespace platform::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(PhysicsFixture, EnterThenStayEveryStepThenExitOnSeparation) {
    GameObject& item = Mover("item", {0, 0, -3});
    Trigger("gate", {0, 0, 0});
    std::vector<int> contactsPerStep;
    // 0.25 per step: the unit boxes meet from z = -1 to z = 1 (touching counts), steps 8 to 16.
    for (int i = 1; i <= 24; ++i) {
        item.GetTransform().SetPosition({0, 0, -3 + 0.25f * static_cast<float>(i)});
        Step();
        contactsPerStep.push_back(static_cast<int>(world.Physics().ContactCount()));
    }
    std::vector<std::string> expected = {"item enter gate", "gate enter item"};
    for (int i = 0; i < 8; ++i) {
        expected.push_back("item stay gate");
        expected.push_back("gate stay item");
    }
    expected.push_back("item exit gate");
    expected.push_back("gate exit item");
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(std::count(contactsPerStep.begin(), contactsPerStep.end(), 1), 9);
}

// What ends a contact, and whether the two sides hear an exit.
struct EndCase {
    std::string name;
    std::function<void(GameObject& item, GameObject& gate)> end;
    std::vector<std::string> heard;
};

TEST(ContactLifecycleTest, HowAContactEnds) {
    const EndCase cases[] = {
        {"item collider disabled",
         [](GameObject& item, GameObject&) { item.GetComponent<BoxCollider>()->SetEnabled(false); },
         {}},
        {"gate collider disabled",
         [](GameObject&, GameObject& gate) { gate.GetComponent<BoxCollider>()->SetEnabled(false); },
         {}},
        {"item deactivated", [](GameObject& item, GameObject&) { item.SetActive(false); }, {}},
        {"item moved away",
         [](GameObject& item, GameObject&) {
             item.GetTransform().SetPosition({5, 0, 0});
         },
         {"item exit gate", "gate exit item"}},
        {"gate no longer a trigger",
         [](GameObject&, GameObject& gate) { gate.GetComponent<BoxCollider>()->isTrigger = false; },
         {"item exit gate", "gate exit item"}},
        {"gate taken into the item's body",
         [](GameObject& item, GameObject& gate) {
             gate.GetTransform().SetParent(&item.GetTransform(), true);
         },
         {"item exit gate", "gate exit item"}},
    };
    for (const EndCase& c : cases) {
        PhysicsScene scene;
        GameObject& item = scene.Mover("item", {0, 0, 0});
        GameObject& gate = scene.Trigger("gate", {0.5f, 0, 0});
        scene.Step(2);
        scene.Take();
        c.end(item, gate);
        scene.Step(2);
        EXPECT_EQ(scene.Take(), c.heard) << c.name;
        EXPECT_EQ(scene.world.Physics().ContactCount(), 0u) << c.name;
    }
}

TEST_F(PhysicsFixture, ReenablingInsideAVolumeIsANewEnter) {
    GameObject& item = Mover("item", {0, 0, 0});
    GameObject& gate = Trigger("gate", {0, 0, 0});
    Step();
    Take();

    ColliderOf(item).SetEnabled(false);
    Step();
    ColliderOf(item).SetEnabled(true);
    Step();
    EXPECT_THAT(Take(), ElementsAre("item enter gate", "gate enter item"));

    // Off and on again between two steps still ends the contact.
    gate.SetActive(false);
    gate.SetActive(true);
    Step(2);
    EXPECT_THAT(Take(),
                ElementsAre("item enter gate", "gate enter item", "item stay gate", "gate stay item"));
}

TEST_F(PhysicsFixture, DestroyedDuringANoticeEndsWithoutNotices) {
    GameObject& item = Mover("item", {0, 0, 0});
    GameObject& gate = Trigger("gate", {0, 0, 0});
    GameObject& other = Trigger("other gate", {0, 0, 0});
    RecorderOf(gate).onNotice = [&](const std::string& kind, BoxCollider& entering) {
        if (kind == "enter") world.Destroy(&entering.GetGameObject());
    };
    const Ref<GameObject> itemRef(item);
    world.Step(0.02); // the physics step, then the destruction at the end of the frame
    EXPECT_FALSE(itemRef);
    // Destruction waits for the end of the frame, so the item's second contact of that step was
    // still told.
    EXPECT_THAT(Take(), ElementsAre("item enter gate", "gate enter item", "item enter other gate",
                                    "other gate enter item"));
    for (int i = 0; i < 3; ++i)
        world.Step(0.02);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(world.Physics().ContactCount(), 0u);
    EXPECT_EQ(world.Physics().ColliderCount(), 2u);
    EXPECT_TRUE(other.ActiveInHierarchy());
}

TEST_F(PhysicsFixture, DisabledDuringDeliveryStopsTheRestOfThatContact) {
    // The item is told first (it entered); its handler turns the gate off, so the gate never
    // hears of the contact, now or later.
    GameObject& item = Mover("item", {0, 0, 0});
    GameObject& gate = Trigger("gate", {0, 0, 0});
    RecorderOf(item).onNotice = [&](const std::string&, BoxCollider&) { ColliderOf(gate).SetEnabled(false); };
    Step(3);
    EXPECT_THAT(Take(), ElementsAre("item enter gate"));
}

TEST_F(PhysicsFixture, DeactivatedDuringDeliveryStopsItsOwnComponentsButThePartnerStillHears) {
    GameObject& item = Mover("item", {0, 0, 0});
    Trigger("gate", {0, 0, 0});
    item.AddComponent<NoticeRecorder>(log); // a second listener on the item
    world.AwakePending();
    // An item that hides itself on contact: its own later listeners hear nothing more, but the
    // volume it touched still hears of the contact (it may want to drop the item).
    RecorderOf(item).onNotice = [&](const std::string&, BoxCollider&) { item.SetActive(false); };
    Step();
    EXPECT_THAT(Take(), ElementsAre("item enter gate", "gate enter item"));
    Step();
    EXPECT_THAT(Take(), ElementsAre()); // no stay and no exit for a deactivated collider
}

TEST_F(PhysicsFixture, DisabledComponentsHearAndOnlyTheCollidersOwnObject) {
    GameObject& item = Mover("item", {0, 0, 0});
    GameObject& gate = Trigger("gate", {0, 0, 0});
    RecorderOf(gate).SetEnabled(false);
    Step();
    EXPECT_THAT(Take(), ElementsAre("item enter gate", "gate enter item"));

    // A listener on a child does not hear its parent's collider.
    GameObject& child = world.CreateObject("child", &item.GetTransform());
    child.AddComponent<NoticeRecorder>(log);
    world.AwakePending();
    Step();
    EXPECT_THAT(Take(), ElementsAre("item stay gate", "gate stay item"));
}

TEST_F(PhysicsFixture, CollidersAndComponentsAddedDuringDeliveryAreSafe) {
    // Handlers that grow the lists the physics and the object keep: nothing walked may move.
    GameObject& item = Mover("item", {0, 0, 0});
    Trigger("gate", {0, 0, 0});
    int built = 0;
    RecorderOf(item).onNotice = [&](const std::string& kind, BoxCollider&) {
        if (kind != "enter" || built > 0) return;
        ++built;
        for (int i = 0; i < 64; ++i)
            Trigger(fmt::format("extra {}", i), {50.0f + static_cast<float>(i), 0, 0});
        Trigger("late gate", {0, 0, 0});
        for (int i = 0; i < 8; ++i)
            item.AddComponent<NoticeRecorder>(log);
        world.AwakePending();
    };
    Step();
    EXPECT_THAT(Take(), ElementsAre("item enter gate", "gate enter item"));
    Step();
    const std::vector<std::string> next = Take();
    // The late gate enters on the next step; each of the item's nine listeners hears each notice.
    EXPECT_EQ(std::count(next.begin(), next.end(), "item enter late gate"), 9);
    EXPECT_EQ(std::count(next.begin(), next.end(), "item stay gate"), 9);
    EXPECT_EQ(world.Physics().ColliderCount(), 2u + 65u);
}

} // namespace
} // namespace platform::testing
