/*
 * Checks how an event keeps and calls its listeners: their order, removal by equality, changes
 * made during a call, copies, exceptions and targets that are gone. Listeners write a name and the
 * invoked number to a journal, and the tests compare it with the expected sequence, so the number
 * tells which invocation an entry came from. The free functions reach the journal through a global
 * that the fixture sets for each test, while the component holds its own pointer to it. The last
 * test turns to the channel that each world has for itself.
 */
#include "game/flow/Event.h"

#include "game/flow/Events.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace CustomEventSystem;
using platform::World;

namespace {

// Plain functions carry no state, so A and B find the running test's journal here. It is null
// outside a test of the fixture, and both dereference it without a check.
std::vector<std::string>* g_journal = nullptr;
void A(int v) {
    g_journal->push_back("A" + std::to_string(v));
}
void B(int v) {
    g_journal->push_back("B" + std::to_string(v));
}

// A member listener that signs with its object's name, so two instances can be told apart in one
// journal. The journal pointer must be set before the first call.
class Listener final : public platform::Component {
public:
    std::vector<std::string>* journal = nullptr;
    void Hear(int v) { journal->push_back(GetGameObject().name + std::to_string(v)); }
};

// The journal is declared before the world and so is destroyed after it, which keeps the pointers
// held by components valid for the world's whole life.
class EventTest : public ::testing::Test {
protected:
    void SetUp() override { g_journal = &journal; }
    void TearDown() override { g_journal = nullptr; }
    std::vector<std::string> journal;
    World world{platform::WorldServices::Quiet()};
};

// The built-in no-op is not part of the count, and invoking with nobody added is allowed for zero,
// one and five arguments.
TEST_F(EventTest, FreshEventHoldsOnlyTheNoOpListener) {
    Event<int> e;
    EXPECT_EQ(e.ListenerCount(), 0u);
    e.Invoke(1);
    EXPECT_TRUE(journal.empty());
    Event<> none;
    none.Invoke();
    Event<int, int, int, int, int> five;
    five.Invoke(1, 2, 3, 4, 5);
}

TEST_F(EventTest, ListenersRunInOrderAndRemovalTakesTheLastEqualOne) {
    Event<int> e;
    e.AddListener(Callback<int>::Of(&A));
    e.AddListener(Callback<int>::Of(&B));
    e.AddListener(Callback<int>::Of(&A));
    e.Invoke(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"A1", "B1", "A1"}));
    journal.clear();
    // From A, B, A the last A goes, leaving A, B. Taking the first one instead would give B2
    // before A2.
    e.RemoveListener(Callback<int>::Of(&A));
    e.Invoke(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"A2", "B2"}));
    journal.clear();
    e.RemoveListener(Callback<int>::Of([](int) {})); // never added: nothing changes
    e.Invoke(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"A3", "B3"}));
}

TEST_F(EventTest, MemberListenersAreEqualByObjectAndOperation) {
    platform::GameObject& first = world.CreateObject("first");
    platform::GameObject& second = world.CreateObject("second");
    Listener& l1 = first.AddComponent<Listener>();
    Listener& l2 = second.AddComponent<Listener>();
    l1.journal = l2.journal = &journal;
    Event<int> e;
    e.AddListener(Callback<int>::Of<&Listener::Hear>(l1));
    e.AddListener(Callback<int>::Of<&Listener::Hear>(l2));
    // Both listeners use the same operation, so only the object can decide which one is removed.
    e.RemoveListener(Callback<int>::Of<&Listener::Hear>(l1)); // a new listener made the same way
    e.Invoke(7);
    EXPECT_EQ(journal, (std::vector<std::string>{"second7"}));
}

TEST_F(EventTest, ChangesDuringAnInvocationCountFromTheNextOne) {
    Event<int> e;
    Callback<int> self;
    // The closure captures the variable by reference because it must name the callback that holds
    // it. The first call runs the list as it stood, self then A; the removal and the added B show
    // in the second.
    self = Callback<int>::OfClosure([&](int v) {
        journal.push_back("self" + std::to_string(v));
        e.RemoveListener(self);
        e.AddListener(Callback<int>::Of(&B));
    });
    e.AddListener(self);
    e.AddListener(Callback<int>::Of(&A));
    e.Invoke(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"self1", "A1"}));
    journal.clear();
    e.Invoke(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"A2", "B2"}));
}

TEST_F(EventTest, ACopiedEventChangesApartFromItsOriginal) {
    // Lists change in place when nothing else holds them; a copy holds its original's list.
    Event<int> original;
    original.AddListener(Callback<int>::Of(&A));
    Event<int> copy = original;
    // The copy still shares the original's list here, so this write must give it a list of its
    // own. The removal that follows then empties the original and leaves A and B in the copy.
    copy.AddListener(Callback<int>::Of(&B));
    original.RemoveListener(Callback<int>::Of(&A));
    original.Invoke(1);
    copy.Invoke(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"A2", "B2"}));
    EXPECT_EQ(original.ListenerCount(), 0u);
    EXPECT_EQ(copy.ListenerCount(), 2u);
}

TEST_F(EventTest, AFailingListenerStopsTheRestAndReachesTheCaller) {
    Event<int> e;
    e.AddListener(Callback<int>::OfClosure([](int) { throw std::runtime_error("boom"); }));
    e.AddListener(Callback<int>::Of(&A));
    // The exception leaves Invoke unchanged in type, and A, which is next in line, is not called.
    EXPECT_THROW(e.Invoke(1), std::runtime_error);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventTest, AListenerWhoseObjectIsGoneIsSkipped) {
    platform::GameObject& o = world.CreateObject("gone");
    Listener& l = o.AddComponent<Listener>();
    l.journal = &journal;
    Event<int> e;
    e.AddListener(Callback<int>::Of<&Listener::Hear>(l));
    world.Destroy(&o);
    // Steps a frame after the destroy request, so the object is gone by the time the event is
    // invoked.
    world.Step(0.02);
    e.Invoke(1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventTest, TheGlobalChannelIsOnePerWorld) {
    World other{platform::WorldServices::Quiet()};
    // Compares addresses: repeated lookups must give the same object, or a listener added through
    // one would miss calls made through another.
    EXPECT_EQ(&Events::Of(world), &Events::Of(world));
    EXPECT_NE(&Events::Of(world), &Events::Of(other));
    Events::Of(world).OnObstacleCollision.Invoke(nullptr); // nobody listens: only the no-op runs
}

} // namespace
