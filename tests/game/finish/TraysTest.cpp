// The items left in the stack at the finish hop onto the trays.
#include "tests/game/support/FinishFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <tuple>

using namespace fixture;

namespace {

// Where item i lands, by its index in the stack.
const Vec3 SPOTS[20] = {
    {-2.284f, 0.012f, 182.12f}, {2.03f, 0.012f, 182.89f}, {-2.92f, 0.012f, 179.35f}, {2.8f, 0.012f, 180.13f},
    {-2.92f, 0.012f, 180.4f},   {2.8f, 0.012f, 181.91f},  {2.8f, 0.012f, 181.91f},   {2.8f, 0.012f, 181.91f},
    {2.03f, 0.012f, 182.89f},   {2.03f, 0.012f, 182.89f}, {-2.92f, 0.012f, 180.4f},  {2.03f, 0.012f, 182.89f},
    {2.8f, 0.012f, 181.91f},    {-2.92f, 0.012f, 180.4f}, {2.03f, 0.012f, 182.89f},  {2.8f, 0.012f, 181.91f},
    {-2.92f, 0.012f, 180.4f},   {2.03f, 0.012f, 182.89f}, {2.8f, 0.012f, 181.91f},   {-2.92f, 0.012f, 180.4f},
};
const Vec3 TRAY_SCALE{0.6749892f};

class TraysTest : public ::testing::TestWithParam<int> {
protected:
    FinishScene s;
};

TEST_P(TraysTest, EveryItemLeavesTheStackAndLandsOnTheSpotOfItsIndex) {
    const int n = GetParam();
    std::vector<GameObject*> items = s.GiveStack(n);
    s.StepSeconds(1.5); // the line has formed and the stacking punches are over
    const int32_t money = s.Money();

    s.stacker->StartObjectOnPodnos();
    EXPECT_EQ(s.StackSize(), static_cast<size_t>(n)); // it waits one frame
    s.Step();
    EXPECT_EQ(s.StackSize(), 0u);
    EXPECT_EQ(s.holder->ChildCount(), 0);
    for (GameObject* item : items) {
        EXPECT_EQ(item->GetTransform().Parent(), nullptr);
        EXPECT_FALSE(item->GetComponent<StackableCube>()->IsEnabled());
        EXPECT_FALSE(item->GetComponent<BoxCollider>()->IsEnabled());
    }

    s.StepSeconds(0.8);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const Transform& t = items[static_cast<size_t>(i)]->GetTransform();
        EXPECT_TRUE(math::ApproxEqual(t.Position(), SPOTS[i % 20], 1e-4f));
        EXPECT_TRUE(math::ApproxEqual(t.LocalScale(), TRAY_SCALE, 1e-5f));
    }
    // A plain removal: the money of the run stays, and the items stay recorded for the clean-up.
    EXPECT_EQ(s.Money(), money);
    EXPECT_EQ(s.stacker->deleteAfterFinish.size(), static_cast<size_t>(n));
}

INSTANTIATE_TEST_SUITE_P(StackSizes, TraysTest, ::testing::Values(1, 7, 20, 23));

TEST(Trays, TwentyItemsFillTheSixSpotsAsTheTableDeals) {
    FinishScene s;
    std::vector<GameObject*> items = s.GiveStack(20);
    s.stacker->StartObjectOnPodnos();
    s.StepSeconds(1.0);
    std::map<std::tuple<float, float>, int> perSpot;
    for (GameObject* item : items) {
        const Vec3 p = item->GetTransform().Position();
        ++perSpot[{std::round(p.x * 1000.0f), std::round(p.z * 1000.0f)}];
    }
    const std::map<std::tuple<float, float>, int> expected = {
        {{-2920.0f, 180400.0f}, 5}, {{2800.0f, 181910.0f}, 6},  {{2030.0f, 182890.0f}, 6},
        {{-2284.0f, 182120.0f}, 1}, {{-2920.0f, 179350.0f}, 1}, {{2800.0f, 180130.0f}, 1},
    };
    EXPECT_EQ(perSpot, expected);
}

TEST(Trays, EachItemHopsTwoUnitsAboveItsPath) {
    FinishScene s;
    std::vector<GameObject*> items = s.GiveStack(1);
    s.StepSeconds(0.5);
    const float startY = items[0]->GetTransform().Position().y;
    s.stacker->StartObjectOnPodnos();
    float top = startY;
    for (int i = 0; i < 60; ++i) {
        s.Step();
        top = std::max(top, items[0]->GetTransform().Position().y);
    }
    // The path falls from the start height to the tray; the hop tops it by 2 at half time.
    EXPECT_GT(top, 2.0f);
    EXPECT_LT(top, startY + 2.05f);
}

TEST(Trays, AnEmptyStackChangesNothing) {
    FinishScene s;
    GameObject& loose = s.SpawnItem({0, 0, 30});
    loose.GetTransform().SetParent(s.holder, true); // a holder child that is not in the stack
    s.stacker->StartObjectOnPodnos();
    s.StepSeconds(1.0);
    EXPECT_EQ(loose.GetTransform().Parent(), s.holder);
    EXPECT_TRUE(loose.GetComponent<StackableCube>()->IsEnabled());
    EXPECT_TRUE(math::ApproxEqual(loose.GetTransform().LocalScale(), Vec3(1.0f)));
}

} // namespace
