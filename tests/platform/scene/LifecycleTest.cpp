/*
 * Checks when the world calls component hooks, and how objects, references and lookups behave as
 * things are created, switched off and destroyed. A recording component writes each hook it
 * receives to a journal, and tests compare that journal with an exact list after waking or
 * stepping the world. Clearing it between phases leaves only the calls caused by the latest
 * action. Other tests cover delayed destruction, references whose target is gone, objects built
 * from inside hooks, and finding components by type or interface.
 */
#include "platform/scene/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;

namespace {

using Journal = std::vector<std::string>;

// Writes "<name>:<hook>" for each hook it receives. It holds the journal by reference, and its
// disable and destroy hooks can run while the world is torn down, so the journal must live longer
// than the world.
class Probe : public Component {
public:
    Probe(Journal& journal, std::string tagName) : _journal(journal), _name(std::move(tagName)) {}
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void Update() override { Note("update"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* what) { _journal.push_back(_name + ":" + what); }
    Journal& _journal;
    std::string _name;
};

// No per-frame work: the world never calls it each frame.
class Quiet : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    Journal journal; // outlives the world, whose teardown still reports to it
    World world{WorldServices::Quiet()};
};

TEST_F(LifecycleTest, CreateEnableStartUpdateInOrder) {
    ObjectTemplate recipe("thing", [this](World& w) -> GameObject& {
        GameObject& root = w.CreateObject("root");
        root.AddComponent<Probe>(journal, "a");
        GameObject& child = w.CreateObject("child", &root.GetTransform());
        child.AddComponent<Probe>(journal, "b");
        EXPECT_TRUE(journal.empty()); // nothing runs while the tree is built
        return root;
    });
    // Instantiate wakes the finished tree before it returns, so create and enable are in the
    // journal without a step. Each component gets both before the next one is reached.
    world.Instantiate(recipe);
    EXPECT_EQ(journal, (Journal{"a:create", "a:enable", "b:create", "b:enable"}));
    journal.clear();
    // All starts of the frame run before the first update, so a component can rely on the others
    // having started. The second step shows that start is not repeated.
    world.Step(0.02);
    EXPECT_EQ(journal, (Journal{"a:start", "b:start", "a:update", "b:update"}));
    journal.clear();
    world.Step(0.02);
    EXPECT_EQ(journal, (Journal{"a:update", "b:update"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledOrUpdated) {
    GameObject& o = world.CreateObject("o");
    Probe& probe = o.AddComponent<Probe>(journal, "p");
    // Switched off before the world first wakes it. Creation still happens, but enable, start and
    // update are held back until it is switched on.
    probe.SetEnabled(false);
    world.Step(0.02);
    EXPECT_EQ(journal, (Journal{"p:create"}));
    journal.clear();
    probe.SetEnabled(true);
    world.Step(0.02);
    EXPECT_EQ(journal, (Journal{"p:enable", "p:start", "p:update"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtree) {
    GameObject& root = world.CreateObject("root");
    GameObject& child = world.CreateObject("child", &root.GetTransform());
    child.AddComponent<Probe>(journal, "c");
    world.Step(0.02);
    journal.clear();

    // Only the root's own flag changes. The child keeps its own flag and becomes inactive through
    // its parent, which is why the two checks below differ.
    root.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    world.Step(0.02);
    EXPECT_EQ(journal, (Journal{"c:disable"}));
    journal.clear();

    child.SetActive(false); // own flag off while the parent is off: no second notice
    // The parent is back, but the child's own flag now keeps it off, so nothing is reported until
    // that is set as well.
    root.SetActive(true);
    world.Step(0.02);
    EXPECT_TRUE(journal.empty());
    child.SetActive(true);
    world.Step(0.02);
    // No second start: it ran in the first step and is not repeated when a component is enabled
    // again.
    EXPECT_EQ(journal, (Journal{"c:enable", "c:update"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDeactivates) {
    GameObject& off = world.CreateObject("off");
    off.SetActive(false);
    GameObject& o = world.CreateObject("o");
    o.AddComponent<Probe>(journal, "o");
    world.Step(0.02);
    journal.clear();
    // The notice comes from the reparenting itself; the journal is checked without a step in
    // between.
    o.GetTransform().SetParent(&off.GetTransform());
    EXPECT_FALSE(o.ActiveInHierarchy());
    EXPECT_EQ(journal, (Journal{"o:disable"}));
}

TEST_F(LifecycleTest, StartWaitsUntilTheObjectIsActive) {
    GameObject& o = world.CreateObject("o");
    // An inactive object differs from a disabled component only in what is switched off. Here too,
    // creation runs in the first step while enable and start wait for activation.
    o.SetActive(false);
    o.AddComponent<Probe>(journal, "p");
    world.Step(0.02);
    EXPECT_EQ(journal, (Journal{"p:create"}));
    journal.clear();
    o.SetActive(true);
    world.Step(0.02);
    EXPECT_EQ(journal, (Journal{"p:enable", "p:start", "p:update"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameChildrenFirst) {
    GameObject& root = world.CreateObject("root");
    root.AddComponent<Probe>(journal, "root");
    GameObject& child = world.CreateObject("child", &root.GetTransform());
    child.AddComponent<Probe>(journal, "child");
    world.Step(0.02);
    journal.clear();

    Ref<GameObject> rootRef(root);
    Ref<GameObject> childRef(child);
    world.Destroy(&root);
    EXPECT_TRUE(rootRef); // still there until the end of the frame
    world.Step(0.02);
    // The frame in which destruction was asked for still updates both objects. Only after that
    // does the child get its disable and destroy, followed by the parent.
    EXPECT_EQ(journal, (Journal{"root:update", "child:update", "child:disable", "child:destroy",
                                "root:disable", "root:destroy"}));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(rootRef.Get(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyUsesScaledTime) {
    GameObject& o = world.CreateObject("o");
    Ref<GameObject> ref(o);
    world.Destroy(&o, 1.0f);
    // 49 steps of 0.02 make 0.98 seconds, just short of the delay of 1. The 50th step brings the
    // object's end.
    for (int i = 0; i < 49; ++i)
        world.Step(0.02);
    EXPECT_TRUE(ref);
    world.Step(0.02);
    EXPECT_FALSE(ref);

    GameObject& slow = world.CreateObject("slow");
    Ref<GameObject> slowRef(slow);
    world.Destroy(&slow, 0.1f);
    // With time scaled to zero, 100 steps add nothing to the clock the delay is measured on,
    // although 2 seconds are fed in. At normal scale, 5 steps of 0.02 reach the delay of 0.1.
    world.GetTime().timeScale = 0.0f;
    for (int i = 0; i < 100; ++i)
        world.Step(0.02);
    EXPECT_TRUE(slowRef);
    world.GetTime().timeScale = 1.0f;
    for (int i = 0; i < 5; ++i)
        world.Step(0.02);
    EXPECT_FALSE(slowRef);
}

// Delayed destructions that fall due in one frame run in the order they were asked for, whatever
// their delays; the objects left keep their creation order.
TEST_F(LifecycleTest, DestructionsDueTogetherKeepTheOrderTheyWereAskedIn) {
    std::vector<GameObject*> objects;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        objects.push_back(&world.CreateObject(name));
        objects.back()->AddComponent<Probe>(journal, name);
    }
    world.Step(0.02);
    journal.clear();

    // One step of 0.1 passes the delays of 0.05, 0.01 and 0.03 together. Sorted by delay, b would
    // go first; by request, d does. The second request for b must not produce a second pair of
    // notices.
    world.Destroy(objects[3], 0.05f); // d
    world.Destroy(objects[1], 0.01f); // b, due first but asked for later
    world.Destroy(objects[0], 1.0f);  // a, not due yet
    world.Destroy(objects[1], 0.03f); // b again: destroyed once
    world.Step(0.1);
    EXPECT_EQ(journal, (Journal{"a:update", "b:update", "c:update", "d:update", "e:update", "d:disable",
                                "d:destroy", "b:disable", "b:destroy"}));

    std::vector<std::string> left;
    for (const auto& o : world.Objects())
        left.push_back(o->name);
    EXPECT_EQ(left, (std::vector<std::string>{"a", "c", "e"}));
    // Removing b and d closes gaps in the object list, so e has moved forward in it; finding it by
    // name must still give the same object.
    EXPECT_EQ(world.Find("e"), objects[4]);
    world.Destroy(objects[4]);
    // Object e goes at the end of the first of these steps. The clock already stood at 0.1, so ten
    // more bring it to about 1.1, past the delay of 1 set for a.
    for (int i = 0; i < 10; ++i)
        world.Step(0.1);
    EXPECT_EQ(world.Objects().size(), 1u) << "e and then a are gone";
    EXPECT_EQ(world.Find("c"), objects[2]);
}

TEST_F(LifecycleTest, ReferencesToReusedSlotsStayEmpty) {
    GameObject& a = world.CreateObject("a");
    Quiet& q = a.AddComponent<Quiet>();
    Ref<GameObject> objectRef(a);
    Ref<Quiet> componentRef(q);
    Ref<Transform> transformRef(a.GetTransform());
    world.Destroy(&a);
    world.Step(0.02);
    // New objects and components are made after the old ones are gone so that freed slots can be
    // taken again. An old reference must not start pointing at a newcomer.
    for (int i = 0; i < 10; ++i)
        world.CreateObject("b" + std::to_string(i)).AddComponent<Quiet>();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(transformRef);
    EXPECT_TRUE(objectRef.IsSet()); // it was set; the target is gone
    EXPECT_FALSE(Ref<GameObject>().IsSet());
}

// A scene that is built but never woken (its wiring failed a check) is torn down without running
// any of its hooks: waking it only to destroy it would run code on fields nobody wired.
TEST(LifecycleTeardown, ObjectsThatNeverAwokeAreNotWokenToBeDestroyed) {
    Journal journal;
    {
        // The inner scope ends the world before the journal is checked, so the teardown's own
        // notices are included.
        World world{WorldServices::Quiet()};
        GameObject& awake = world.CreateObject("awake");
        awake.AddComponent<Probe>(journal, "awake");
        world.AwakePending();
        world.CreateObject("late").AddComponent<Probe>(journal, "late");
        // Drops the create and enable of the first object. The second was built after the waking
        // call and has had no hook at all.
        journal.clear();
    }
    EXPECT_EQ(journal, (Journal{"awake:disable", "awake:destroy"}));
}

TEST_F(LifecycleTest, HooksThatBuildMoreObjectsAwakenThem) {
    // Builds objects from within its own OnCreate, one directly and one through a template, while
    // the outer template is still being woken.
    struct Spawner : Component {
        Journal* journal = nullptr;
        void OnCreate() override {
            GameObject& spawned = GetWorld().CreateObject("spawned");
            spawned.AddComponent<Probe>(*journal, "spawned");
            GetWorld().Instantiate(ObjectTemplate("inner", [this](World& w) -> GameObject& {
                GameObject& o = w.CreateObject("inner");
                o.AddComponent<Probe>(*journal, "inner");
                return o;
            }));
        }
    };
    ObjectTemplate outer("outer", [this](World& w) -> GameObject& {
        GameObject& o = w.CreateObject("outer");
        // The pointer can be set after the component is added, because OnCreate does not run until
        // the whole tree is built.
        o.AddComponent<Spawner>().journal = &journal;
        o.AddComponent<Probe>(journal, "after");
        return o;
    });
    world.Instantiate(outer);
    // The inner template awakens at its own end, inside the spawner's OnCreate, together with
    // everything else built so far that has not awakened, in creation order.
    EXPECT_EQ(journal, (Journal{"spawned:create", "spawned:enable", "inner:create", "inner:enable",
                                "after:create", "after:enable"}));
}

// Interfaces are reached through a cast the object keeps for the last type asked: asking for one
// type and then another, through references and lookups in turn, must give each its own answer.
class Glows {
public:
    virtual ~Glows() = default;
    virtual int Glow() const = 0;
};
class Hums {
public:
    virtual ~Hums() = default;
    virtual int Hum() const = 0;
};
// Has two interfaces beside the component base, so a pointer to either can differ from the pointer
// to the component itself. A lookup has to return the properly adjusted one.
class Lamp final : public Component, public Glows, public Hums {
public:
    int Glow() const override { return 1; }
    int Hum() const override { return 2; }
};
class Bell final : public Component, public Hums {
public:
    int Hum() const override { return 3; }
};

TEST_F(LifecycleTest, InterfacesAskedInTurnEachGetTheirOwnAnswer) {
    GameObject& o = world.CreateObject("o");
    // The bell is added first, so it is the first match for Hums, while a search for Glows has to
    // go past it to the lamp.
    Bell& bell = o.AddComponent<Bell>();
    Lamp& lamp = o.AddComponent<Lamp>();
    const Ref<Glows> glows(static_cast<Glows&>(lamp));
    const Ref<Hums> hums(static_cast<Hums&>(lamp));
    // The second round repeats each question after other types have been asked for, so an answer
    // kept from an earlier question would show up as a wrong result.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(glows->Glow(), 1);
        EXPECT_EQ(hums->Hum(), 2);
        EXPECT_EQ(o.GetComponent<Glows>(), static_cast<Glows*>(&lamp)) << "the bell is passed over";
        EXPECT_EQ(o.GetComponent<Hums>(), static_cast<Hums*>(&bell)) << "the first that hums";
        EXPECT_EQ(glows.Get(), static_cast<Glows*>(&lamp));
    }
    std::vector<Hums*> all;
    o.GetComponents<Hums>(all);
    // All matches are returned, in the order in which the components were added.
    EXPECT_EQ(all, (std::vector<Hums*>{&bell, &lamp}));
    world.Destroy(&o);
    world.Step(0.02);
    // References held through an interface empty with the object, just as those to a concrete type
    // do.
    EXPECT_FALSE(glows);
    EXPECT_FALSE(hums);
}

TEST_F(LifecycleTest, ComponentLookups) {
    GameObject& root = world.CreateObject("root");
    root.AddComponent<Quiet>();
    GameObject& mid = world.CreateObject("mid", &root.GetTransform());
    GameObject& leaf = world.CreateObject("leaf", &mid.GetTransform());
    Probe& probe = leaf.AddComponent<Probe>(journal, "leaf");
    // The search climbs past mid, which has no such component, and finds the one on the root.
    EXPECT_EQ(leaf.GetComponentInParent<Quiet>(), root.GetComponent<Quiet>());
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), &probe);
    EXPECT_EQ(mid.GetComponent<Probe>(), nullptr);
    leaf.SetActive(false);
    // A search through children leaves out inactive objects unless the argument asks for them.
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(true), &probe);
    // Asking for the base type matches a derived component, here the only one on the object.
    EXPECT_EQ(probe.GetComponent<Component>(), &probe);
}

} // namespace
