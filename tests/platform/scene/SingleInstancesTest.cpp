// The single instances of a world: a look-up remembers where a slot is, so every answer must stay
// what the slots hold now, whichever types share a memo entry and however the slots change.
#include "platform/scene/SingleInstances.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <array>
#include <gtest/gtest.h>
#include <utility>

namespace {

using platform::Component;
using platform::GameObject;

template <int N>
class Marker final : public Component {};

// More types than the memo has entries, so that some of them take turns on one.
constexpr int TYPES = 24;

class SingleInstancesTest : public ::testing::Test {
protected:
    platform::World world{platform::WorldServices::Quiet()};
    std::array<GameObject*, TYPES> owners{};
    std::array<Component*, TYPES> made{};

    template <int... N>
    void MakeAll(std::integer_sequence<int, N...>) {
        (Make<N>(), ...);
    }
    template <int N>
    void Make() {
        owners[N] = &world.CreateObject("owner");
        Marker<N>& c = owners[N]->AddComponent<Marker<N>>();
        world.Instances().Set(&c);
        made[N] = &c;
    }
    template <int... N>
    void ExpectAll(std::integer_sequence<int, N...>, const char* when) {
        (Expect<N>(when), ...);
    }
    template <int N>
    void Expect(const char* when) {
        EXPECT_EQ(world.Instances().Get<Marker<N>>(), made[N]) << when << ", type " << N;
    }
    static constexpr auto ALL = std::make_integer_sequence<int, TYPES>{};
};

TEST_F(SingleInstancesTest, EveryLookUpAnswersWhatTheSlotHoldsNow) {
    EXPECT_EQ(world.Instances().Get<Marker<0>>(), nullptr) << "never set";
    MakeAll(ALL);
    for (int round = 0; round < 3; ++round)
        ExpectAll(ALL, "set, looked up in turns");

    // Destroyed: the slot reads as empty. Replaced: the new one answers.
    world.Destroy(owners[3]);
    world.Step(0.01);
    made[3] = nullptr;
    ExpectAll(ALL, "one destroyed");
    Marker<5>& second = world.CreateObject("another").AddComponent<Marker<5>>();
    world.Instances().Set(&second);
    made[5] = &second;
    ExpectAll(ALL, "one replaced");
    Make<3>();
    ExpectAll(ALL, "set again after its destruction");

    world.Instances().Clear();
    made.fill(nullptr);
    ExpectAll(ALL, "cleared");
    Make<7>();
    ExpectAll(ALL, "set after a clear");
}

} // namespace
