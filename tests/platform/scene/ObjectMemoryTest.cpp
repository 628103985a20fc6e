/*
 * Checks the block pool behind a world's objects, first on its own and then through a world that
 * creates and destroys whole trees. Freed blocks are expected to serve later requests, and the
 * tests read this from three counters: blocks in use, fresh blocks and chunks. Destroyed objects
 * give their blocks back during a step, so each comparison follows world.Step. Further tests look
 * for what reuse could spoil, namely old names, old material lists and old references. The last
 * test covers an activation walk entered again from one of its own hooks.
 */
#include "platform/scene/ObjectMemory.h"

#include "platform/scene/MeshRenderer.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOLED = false; // every block comes from the heap, so that the sanitizer sees it
#else
constexpr bool POOLED = true;
#endif

// Long enough not to fit in a string's own buffer.
const std::string LONG_NAME = "AnObjectNameLongerThanTheSmallBuffer";

class Tag : public Component {
public:
    explicit Tag(int v) : value(v) {}
    int value;
};

// A pop-up-like tree: a root with two children, several components, long names and materials.
ObjectTemplate PopUp() {
    // One instance is three objects and seven components. The names and the material lists need
    // storage of their own, so destroying an instance has to give back more than the objects
    // themselves.
    return ObjectTemplate("popUp", [](World& w) -> GameObject& {
        GameObject& root = w.CreateObject(LONG_NAME);
        root.AddComponent<Tag>(1);
        for (int i = 0; i < 2; ++i) {
            GameObject& piece = w.CreateObject(LONG_NAME + "Piece", &root.GetTransform());
            MeshRenderer& r = piece.AddComponent<MeshRenderer>();
            r.materials.push_back(Material{"first"});
            r.materials.push_back(Material{"second"});
            piece.AddComponent<Tag>(2);
            piece.AddComponent<Tag>(3);
        }
        return root;
    });
}

TEST(ObjectMemory, HandsBackBlocksAndReusesThemBySize) {
    ObjectMemory memory;
    // The last size is one byte above the largest pooled block, so it goes past the pool in both
    // rounds.
    const size_t sizes[] = {1, 16, 17, 48, 200, 1000, ObjectMemory::LARGEST_BLOCK + 1};
    std::vector<std::pair<void*, size_t>> blocks;
    for (int round = 0; round < 2; ++round) {
        // All 700 blocks of a round are held at once, so the second round can do without fresh
        // ones just if the first round's blocks really came back.
        for (int n = 0; n < 100; ++n) {
            for (size_t size : sizes) {
                void* block = memory.Allocate(size);
                ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % ObjectMemory::ALIGNMENT, 0u) << size;
                blocks.push_back({block, size});
            }
        }
        EXPECT_EQ(memory.BlocksInUse(), blocks.size());
        // Free is given the same size as Allocate, which is why each pointer is stored with its
        // size.
        for (auto [block, size] : blocks)
            memory.Free(block, size);
        blocks.clear();
        EXPECT_EQ(memory.BlocksInUse(), 0u);
    }
    // Only the blocks above the largest size are taken again in the second round.
    const uint64_t perRound = 100 * std::size(sizes);
    // With the pool this is 700 + 100 = 800, and with the heap alone 2 * 700 = 1400.
    EXPECT_EQ(memory.FreshBlocks(), POOLED ? perRound + 100 : 2 * perRound);
}

TEST(ObjectMemory, ObjectsMadeOutsideAWorldUseTheHeap) {
    // Deleted through the same operator delete as the pooled ones, which must tell them apart.
    auto tag = std::make_unique<Tag>(7);
    EXPECT_EQ(tag->value, 7);
    auto object = std::make_unique<GameObject>(LONG_NAME);
    EXPECT_EQ(object->name, LONG_NAME);
}

class WorldMemoryTest : public ::testing::Test {
protected:
    // Makes count pop-ups, destroys them at the end of a frame and steps once more.
    void Churn(int count) {
        std::vector<Ref<GameObject>> made;
        for (int i = 0; i < count; ++i)
            made.emplace_back(&world.Instantiate(recipe));
        for (const Ref<GameObject>& o : made)
            world.Destroy(o.Get());
        world.Step(0.02);
    }

    World world{WorldServices::Quiet()};
    ObjectTemplate recipe = PopUp();
};

TEST_F(WorldMemoryTest, TheSecondRoundOfObjectsTakesNoNewBlock) {
    if (!POOLED) GTEST_SKIP() << "built with AddressSanitizer: blocks come from the heap, not reused";
    // The baseline is read after one step, so that blocks the world itself may take in it do not
    // count against the pop-ups.
    world.Step(0.02);
    const uint64_t inUse = world.Memory().BlocksInUse();
    Churn(50);
    EXPECT_EQ(world.Memory().BlocksInUse(), inUse) << "every destroyed object gave its blocks back";
    // Read after the first churn, which may still need new blocks. The second one makes the same
    // objects and must get by with what the first gave back.
    const uint64_t fresh = world.Memory().FreshBlocks();
    const size_t chunks = world.Memory().ChunkCount();
    Churn(50);
    EXPECT_EQ(world.Memory().FreshBlocks(), fresh);
    EXPECT_EQ(world.Memory().ChunkCount(), chunks);
    EXPECT_EQ(world.Memory().BlocksInUse(), inUse);
}

TEST_F(WorldMemoryTest, ReusedNamesAndMaterialListsHoldOnlyTheNewContent) {
    Churn(3);
    // This name has 30 characters and the destroyed ones 36 or 41, so a leftover tail would show
    // in the comparison.
    GameObject& shorter = world.CreateObject("AnotherNameLongerThanTheBuffer");
    EXPECT_EQ(shorter.name, "AnotherNameLongerThanTheBuffer");
    GameObject& root = world.Instantiate(recipe);
    EXPECT_EQ(root.name, LONG_NAME);
    MeshRenderer* r = root.Child(0)->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    // Copied to a plain vector to compare the whole list: entries left from an earlier life would
    // make it longer than two.
    EXPECT_EQ(std::vector<Material>(r->materials.begin(), r->materials.end()),
              (std::vector<Material>{Material{"first"}, Material{"second"}}));
    EXPECT_EQ(root.Child(1)->name, LONG_NAME + "Piece");
}

TEST_F(WorldMemoryTest, ReferencesToAnObjectWhoseBlockWasReusedStayEmpty) {
    GameObject& first = world.Instantiate(recipe);
    const Ref<GameObject> old(&first);
    const Ref<Tag> oldTag(first.GetComponent<Tag>());
    world.Destroy(&first);
    world.Step(0.02);
    // The same recipe asks for the same block sizes, so the new root may lie at the old address.
    // The old references must stay empty even then.
    GameObject& second = world.Instantiate(recipe);
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(oldTag.Get(), nullptr);
    EXPECT_EQ(Ref<GameObject>(&second).Get(), &second);
}

// A hook that activates another tree while the world is still walking the first one: both walks
// share one list of children.
class Activator : public Component {
public:
    // The journal is held by reference and has to outlive the component.
    Activator(std::vector<std::string>& journal, Ref<GameObject> other) : _journal(journal), _other(other) {}
    void OnEnable() override {
        // Noted before the other tree is activated, which puts "a" ahead of "x" in the expected
        // order.
        _journal.push_back(GetGameObject().name);
        if (GameObject* o = _other.Get()) o->SetActive(true);
    }

private:
    std::vector<std::string>& _journal;
    Ref<GameObject> _other;
};

TEST(WorldActivation, AHookActivatingAnotherTreeMidWalkEnablesBothTreesInOrder) {
    std::vector<std::string> journal;
    World world(WorldServices::Quiet());
    GameObject& other = world.CreateObject("other");
    for (const char* name : {"x", "y"})
        world.CreateObject(name, &other.GetTransform()).AddComponent<Activator>(journal, Ref<GameObject>());
    // Both trees are switched off before AwakePending, so no hook has run by the time the journal
    // is checked for being empty.
    other.SetActive(false);
    GameObject& root = world.CreateObject("root");
    world.CreateObject("a", &root.GetTransform()).AddComponent<Activator>(journal, Ref<GameObject>(&other));
    for (const char* name : {"b", "c"})
        world.CreateObject(name, &root.GetTransform()).AddComponent<Activator>(journal, Ref<GameObject>());
    root.SetActive(false);
    world.AwakePending();
    EXPECT_TRUE(journal.empty());
    root.SetActive(true);
    // "a" is enabled first and activates the other tree, whose "x" and "y" run inside that call.
    // The outer walk must then go on with "b" and "c", neither skipping nor repeating a child.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "x", "y", "b", "c"}));
}

} // namespace
