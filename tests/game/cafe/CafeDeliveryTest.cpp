/*
 * Checks what happens at the finish when cafés are open: cakes leave the top of the stack for a
 * counter, the wallet is paid by their number, a price pop-up plays, and the player then runs to
 * the elevator. Tests open the cafés they need, fill the stack, reach the finish, press, and then
 * step frames. A press changes nothing by itself; its effects begin with the next step. SpotsFor
 * and PriceFor hold the expected results that the delivery tests compare with.
 */
#include "tests/game/support/CafeFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace fixture;

namespace {

// Where one delivered cake must come to rest; the single scale is expected on all three axes.
struct Spot {
    Vec3 target;
    float scale;
};

// The counter spots of each café, by the number of cakes delivered, from the top item down.
std::vector<Spot> SpotsFor(int cafe, int k) {
    // Café 1 adds each further spot at the front of the list: with three cakes the top one goes to
    // c, the next to b and the third to a, while a single cake goes to a.
    const Spot a{{3.811f, 0.971f, 155.45f}, 0.5293336f};
    const Spot b{{2.533f, 0.997f, 156.648f}, 0.4737833f};
    const Spot c{{2.07f, 1.08f, 158.769f}, 0.5876119f};
    if (cafe == 1) {
        if (k == 1) return {a};
        if (k == 2) return {b, a};
        return {c, b, a};
    }
    // Café 2 fixes the positions instead: the top cake goes to the same place for every k and only
    // its scale changes. Counted from the lowest delivered cake up, the scales match those of café
    // 1.
    if (k == 1) return {{{2.36f, 1.205f, 163.201f}, 0.5293336f}};
    if (k == 2) return {{{2.36f, 1.205f, 163.201f}, 0.4737833f}, {{3.61f, 1.17f, 162.121f}, 0.5293336f}};
    return {{{2.36f, 1.205f, 163.201f}, 0.5876119f},
            {{3.61f, 1.17f, 162.121f}, 0.4737833f},
            {{3.71f, 1.172f, 164.775f}, 0.5293336f}};
}

struct Price {
    int32_t amount;
    std::string popUp;
};

// Needs k from 1 to 3, because k - 1 indexes the table unchecked; callers must skip it when
// nothing is delivered. Café 2 with k = 2 gives 80. Any café other than 1 reads the second table.
Price PriceFor(int cafe, int k) {
    static const Price CAFE1[] = {
        {20, "moneyOnFinish1Cafe20"}, {40, "moneyOnFinish1Cafe40"}, {60, "moneyOnFinish1Cafe60"}};
    static const Price CAFE2[] = {
        {40, "moneyOnFinish2Cafe40"}, {80, "moneyOnFinish2Cafe80"}, {120, "moneyOnFinish2Cafe120"}};
    return cafe == 1 ? CAFE1[k - 1] : CAFE2[k - 1];
}

void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Gives each test a fresh three-level scene with both cafés added and one frame already run, so
// the parts are in place before the test body acts.
class CafeTest : public ::testing::Test {
protected:
    GameScene s{{LevelTemplate("L0", {}), LevelTemplate("L1", {}), LevelTemplate("L2", {})}};
    Cafes cafes;

    void SetUp() override {
        cafes = AddCafes(s);
        s.Step();
    }
    Camera& MainCamera() { return *s.camera; }
    // Starts the press sequence straight on the stacker, without a button: 0 runs on without a
    // café, 1 is café 1 and any other value café 2. Step the scene afterwards to see an effect.
    void Press(int cafe) {
        if (cafe == 0) {
            StartSequence(*s.stacker, s.stacker->NonActiveZone());
        } else {
            StartSequence(*s.stacker,
                          cafe == 1 ? s.stacker->CheckActiveZone1() : s.stacker->CheckActiveZone2());
        }
    }
    // A delivered cake still exists, but it has left the holder and its cube and collider are both
    // off.
    bool Delivered(const GameObject& item) {
        return item.GetTransform().Parent() == nullptr && !item.GetComponent<StackableCube>()->IsEnabled() &&
               !item.GetComponent<BoxCollider>()->IsEnabled();
    }
    // Not the plain opposite of Delivered: an item that is detached but still enabled fails both
    // checks.
    bool StillStacked(const GameObject& item) {
        return item.GetTransform().Parent() == s.holder && item.GetComponent<StackableCube>()->IsEnabled() &&
               item.GetComponent<BoxCollider>()->IsEnabled();
    }
};

// ------------------------------------------------------------------ one café, by stack size

struct DeliveryCase {
    int cafe;
    int n;
};

// Yields names such as Cafe1Stack18, since test names must be unique and hold no spaces or
// punctuation.
std::string CaseName(const ::testing::TestParamInfo<DeliveryCase>& info) {
    return "Cafe" + std::to_string(info.param.cafe) + "Stack" + std::to_string(info.param.n);
}

class CafeDelivery : public CafeTest, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(CafeDelivery, TakesUpToThreeCakesFromTheTopAndPaysForThem) {
    const DeliveryCase c = GetParam();
    OpenCafe(s, cafes, c.cafe);
    std::vector<GameObject*> items = StackItems(s, c.n);
    ReachFinish(s);
    const int32_t before = s.Money();
    // Works out the expected delivery: a stack of 1 to 18 gives up to three cakes, while an empty
    // stack or one of 19 gives none. Five items therefore leave 2, and nineteen leave all 19.
    const int k = (c.n >= 1 && c.n <= 18) ? std::min(c.n, 3) : 0;

    Press(c.cafe);
    EXPECT_EQ(s.StackSize(), static_cast<size_t>(c.n)) << "nothing happens before the next frame";
    s.Step();

    ASSERT_EQ(s.StackSize(), static_cast<size_t>(c.n - k));
    // The lowest items must stay in their old order: of five, items 0 and 1 remain.
    for (int i = 0; i < c.n - k; ++i) {
        EXPECT_EQ(s.stacker->Stacks()[static_cast<size_t>(i)].Get(),
                  items[static_cast<size_t>(i)]->GetComponent<StackableCube>());
        EXPECT_TRUE(StillStacked(*items[static_cast<size_t>(i)])) << "item " << i;
    }
    // j counts down from the top, so with five items and three cakes it visits items 4, 3 and 2.
    for (int j = 0; j < k; ++j)
        EXPECT_TRUE(Delivered(*items[static_cast<size_t>(c.n - 1 - j)])) << "item " << c.n - 1 - j;

    std::vector<GameObject*> popUps = PopUpsOn(cafes);
    if (k == 0) {
        EXPECT_EQ(s.Money(), before);
        EXPECT_TRUE(popUps.empty());
    } else {
        const Price price = PriceFor(c.cafe, k);
        EXPECT_EQ(s.Money(), before + price.amount) << "paid once, items not taken off the money";
        ASSERT_EQ(popUps.size(), 1u);
        EXPECT_EQ(popUps[0]->name, price.popUp);
    }

    s.StepSeconds(0.8);
    // SpotsFor would return three spots for k = 0, so that case gets an empty list here.
    const std::vector<Spot> spots = k > 0 ? SpotsFor(c.cafe, k) : std::vector<Spot>{};
    for (int j = 0; j < k; ++j) {
        const Transform& t = items[static_cast<size_t>(c.n - 1 - j)]->GetTransform();
        const std::string what = "item " + std::to_string(c.n - 1 - j);
        ExpectNear(t.Position(), spots[static_cast<size_t>(j)].target, what);
        ExpectNear(t.LocalScale(), Vec3(spots[static_cast<size_t>(j)].scale), what);
    }

    // Whatever was delivered, the finish goes on to the elevator.
    s.StepSeconds(5.0);
    // This holds for k = 0 as well: the run does not depend on a sale, and the camera stops
    // following the player.
    EXPECT_EQ(s.movement->MovementSpeed, 12.0f);
    EXPECT_FALSE(MainCamera().GetComponent<PositionConstraint>()->IsEnabled());
}

// For each café: an empty stack, the three prices, a stack with leftovers, and 18 and 19 on either
// side of the upper limit.
INSTANTIATE_TEST_SUITE_P(Stacks, CafeDelivery,
                         ::testing::Values(DeliveryCase{1, 0}, DeliveryCase{1, 1}, DeliveryCase{1, 2},
                                           DeliveryCase{1, 3}, DeliveryCase{1, 5}, DeliveryCase{1, 18},
                                           DeliveryCase{1, 19}, DeliveryCase{2, 0}, DeliveryCase{2, 1},
                                           DeliveryCase{2, 2}, DeliveryCase{2, 3}, DeliveryCase{2, 5},
                                           DeliveryCase{2, 18}, DeliveryCase{2, 19}),
                         CaseName);

// ------------------------------------------------------------------ both cafés

TEST_F(CafeTest, BothCafesShareAStackOfSevenFromTheTop) {
    OpenCafe(s, cafes, 1);
    OpenCafe(s, cafes, 2);
    // Seven is one more than two full deliveries, so one item must be left over.
    std::vector<GameObject*> items = StackItems(s, 7);
    ReachFinish(s);
    const int32_t before = s.Money();

    Press(1); // in the order the sell button starts them
    Press(2);
    s.Step();

    EXPECT_EQ(s.Money(), before + 60 + 120);
    ASSERT_EQ(s.StackSize(), 1u);
    EXPECT_TRUE(StillStacked(*items[0]));
    std::vector<std::string> names;
    for (GameObject* popUp : PopUpsOn(cafes))
        names.push_back(popUp->name);
    // The order also matters for the height checks below, which take index 0 as café 1's pop-up.
    EXPECT_EQ(names, (std::vector<std::string>{"moneyOnFinish1Cafe60", "moneyOnFinish2Cafe120"}));
    // Each slides from its own start: still at its start height for the first half second.
    EXPECT_NEAR(PopUpsOn(cafes)[0]->GetTransform().LocalPosition().y, -236.0f, 1e-3f);
    EXPECT_NEAR(PopUpsOn(cafes)[1]->GetTransform().LocalPosition().y, 298.0f, 1e-3f);

    s.StepSeconds(0.8);
    const std::vector<Spot> first = SpotsFor(1, 3);
    const std::vector<Spot> second = SpotsFor(2, 3);
    for (int j = 0; j < 3; ++j) {
        // Café 2 carries on where café 1 stopped: café 1 gets items 6, 5 and 4, café 2 gets 3, 2
        // and 1, and item 0 stays.
        const Transform& toCafe1 = items[static_cast<size_t>(6 - j)]->GetTransform();
        const Transform& toCafe2 = items[static_cast<size_t>(3 - j)]->GetTransform();
        ExpectNear(toCafe1.Position(), first[static_cast<size_t>(j)].target,
                   "café 1, item " + std::to_string(6 - j));
        ExpectNear(toCafe1.LocalScale(), Vec3(first[static_cast<size_t>(j)].scale), "café 1 scale");
        ExpectNear(toCafe2.Position(), second[static_cast<size_t>(j)].target,
                   "café 2, item " + std::to_string(3 - j));
        ExpectNear(toCafe2.LocalScale(), Vec3(second[static_cast<size_t>(j)].scale), "café 2 scale");
    }
}

// Two café sequences from one press: only one of them goes on to the run and the rise, or each
// would raise the elevator and load another level.
TEST_F(CafeTest, WithBothCafesOpenTheRunAndTheRiseHappenOnce) {
    OpenCafe(s, cafes, 1);
    OpenCafe(s, cafes, 2);
    StackItems(s, 7);
    ReachFinish(s);
    Press(1);
    Press(2);
    s.Step();
    s.StepSeconds(1.0);
    EXPECT_EQ(s.movement->MovementSpeed, 12.0f);
    EXPECT_EQ(s.stacker->sequenceCount, 1) << "the second café sequence ended at the run";
    // The surviving sequence ends once the rise, 3.2 s into the run, has been started.
    s.StepSeconds(3.2);
    EXPECT_EQ(s.stacker->sequenceCount, 0);

    // The run belongs to the finish, not to the press: more sequences before the next finish line
    // end at the run too (the next finish runs again: see the finish flow).
    s.movement->MovementSpeed = 0.0f;
    // The speed was put back to 0 so that a second run would show as 12 below.
    Press(1);
    Press(2);
    s.Step();
    s.StepSeconds(1.0);
    EXPECT_EQ(s.movement->MovementSpeed, 0.0f);
    EXPECT_EQ(s.stacker->sequenceCount, 0);
}

// ------------------------------------------------------------------ the run to the elevator

TEST_F(CafeTest, TheRunStartsOneSecondAfterTheDeliveryAndTheRise3_2sLater) {
    constexpr double STEP = 0.05;
    OpenCafe(s, cafes, 1);
    std::vector<GameObject*> items = StackItems(s, 5);
    ReachFinish(s);
    // The camera's final height follows this value: 4 ends at 8.6 here and 10 ends at 14.6 in the
    // next test, 4.6 above it each time.
    s.stacker->valueElevator = 4;
    PositionConstraint& follow = *MainCamera().GetComponent<PositionConstraint>();
    Transform& view = MainCamera().GetTransform();

    Press(1);
    s.Step(1, STEP);
    ASSERT_EQ(s.StackSize(), 2u) << "the delivery, one frame after the press";
    // Nineteen frames of 0.05 s stop just short of the one-second wait; the single step after the
    // checks completes it, which pins the run to one frame.
    s.StepSeconds(0.95, STEP);
    EXPECT_EQ(s.movement->MovementSpeed, 0.0f);
    EXPECT_TRUE(follow.IsEnabled());
    s.Step(1, STEP);
    EXPECT_EQ(s.movement->MovementSpeed, 12.0f);
    EXPECT_FALSE(follow.IsEnabled());

    // The camera glides toward the elevator view until the rise takes over its height.
    s.StepSeconds(3.15, STEP);
    // Taken 3.15 s into the run, one frame before the rise, to compare with the height right after
    // it.
    const float beforeRise = view.Position().y;
    EXPECT_LT(beforeRise, 8.0f);
    EXPECT_GT(beforeRise, 4.35f);
    s.Step(1, STEP);
    EXPECT_GT(view.Position().y, beforeRise) << "the rise starts 3.2 s into the run";

    s.StepSeconds(2.5, STEP);
    ExpectNear(view.Position(), {0.15f, 8.6f, 174.5323f}, "camera at the top, a step back");
    ExpectNear(view.EulerAngles(), {24.0f, 0.0f, 0.0f}, "camera looking down less");
    EXPECT_EQ(s.StackSize(), 2u) << "the two items left stay for the trays";
}

TEST_F(CafeTest, WithoutACafeThePlayerRunsOnTheFrameAfterThePress) {
    constexpr double STEP = 0.05;
    StackItems(s, 4);
    ReachFinish(s);
    const int32_t before = s.Money();
    s.stacker->valueElevator = 10;
    Transform& view = MainCamera().GetTransform();

    Press(0);
    // The press alone does not start the run; the next step does, with no one-second wait because
    // there is no delivery to show.
    EXPECT_EQ(s.movement->MovementSpeed, 0.0f);
    s.Step(1, STEP);
    EXPECT_EQ(s.movement->MovementSpeed, 12.0f);
    // Four items would have filled a delivery, so an untouched stack shows that no café took part.
    EXPECT_EQ(s.StackSize(), 4u);
    EXPECT_EQ(s.Money(), before);
    EXPECT_TRUE(PopUpsOn(cafes).empty());

    s.StepSeconds(3.15, STEP);
    // The rise is timed from the start of the run, so the same 3.2 s applies as with a café.
    const float beforeRise = view.Position().y;
    s.Step(1, STEP);
    EXPECT_GT(view.Position().y, beforeRise);
    s.StepSeconds(2.5, STEP);
    ExpectNear(view.Position(), {0.15f, 14.6f, 174.5323f}, "camera at the top, a step back");
}

// ------------------------------------------------------------------ the price pop-ups

struct PopUpCase {
    int cafe;
    // Anchored position at which the pop-up appears; from there it slides to x = -22 and then down
    // to yTarget.
    Vec2 start;
    float yTarget;
};

class PricePopUp : public CafeTest, public ::testing::WithParamInterface<PopUpCase> {};

TEST_P(PricePopUp, SlidesAcrossThenDownShrinksAwayAndIsDestroyedAt4s) {
    const PopUpCase c = GetParam();
    OpenCafe(s, cafes, c.cafe);
    StackItems(s, 1);
    ReachFinish(s);
    Press(c.cafe);
    s.Step(1, 0.01); // the pop-up is made; its tweens take their first step
    ASSERT_EQ(PopUpsOn(cafes).size(), 1u);
    GameObject& popUp = *PopUpsOn(cafes)[0];
    RectTransform& rect = *popUp.GetComponent<RectTransform>();
    Transform& t = popUp.GetTransform();
    EXPECT_NEAR(rect.AnchoredPosition().y, c.start.y, 1e-3f);
    // After one frame it has left its start x but not yet reached -22.
    EXPECT_GT(rect.AnchoredPosition().x, -22.0f);
    EXPECT_LT(rect.AnchoredPosition().x, c.start.x);
    ExpectNear(t.LocalScale(), Vec3(100.0f), "held at full size");
    EXPECT_EQ(t.LocalRotation(), math::Identity());

    // Brings the total to 0.5 s, when the sideways slide is over and the drop has not begun.
    s.StepSeconds(0.49, 0.01);
    EXPECT_NEAR(rect.AnchoredPosition().x, -22.0f, 1e-3f);
    EXPECT_NEAR(rect.AnchoredPosition().y, c.start.y, 1e-3f) << "down only after the sideways slide";
    s.StepSeconds(0.3, 0.01);
    ExpectNear(t.LocalScale(), Vec3(100.0f), "still full size at 0.8 s");
    // The total is now 1.01 s; the extra frame keeps the rounding of many small steps from leaving
    // the tweens unfinished. The whole shrink falls between this point and 0.8 s.
    s.StepSeconds(0.21, 0.01);
    EXPECT_NEAR(rect.AnchoredPosition().y, c.yTarget, 1e-3f);
    ExpectNear(t.LocalScale(), Vec3(0.0f), "gone from sight at 1 s");

    // The Ref turns false once the object is destroyed, whereas popUp, rect and t must not be used
    // after that.
    Ref<GameObject> ref(popUp);
    // 1.01 + 2.95 = 3.96 s, just before the end; the 0.06 s below takes it to 4.02 s.
    s.StepSeconds(2.95, 0.01);
    EXPECT_TRUE(ref) << "kept until 4 s";
    s.StepSeconds(0.06, 0.01);
    EXPECT_FALSE(ref);
}

// The drops differ in length, 240 for café 1 and 558 for café 2, yet both must be over by the same
// time.
INSTANTIATE_TEST_SUITE_P(Cafes, PricePopUp,
                         ::testing::Values(PopUpCase{1, {306.0f, -236.0f}, -476.0f},
                                           PopUpCase{2, {251.0f, 298.0f}, -260.0f}),
                         [](const ::testing::TestParamInfo<PopUpCase>& info) {
                             return "Cafe" + std::to_string(info.param.cafe);
                         });

} // namespace
