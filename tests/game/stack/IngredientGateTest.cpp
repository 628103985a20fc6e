/*
 * Puts an item and a tagged trigger volume together, lets them touch, and checks what the contact
 * did to the item's look, the money, the haptics and the spawned objects. A table of start looks
 * and tags holds the rules and feeds one parameterised test; the tests after it follow single
 * effects through time, stepping the clock to just before and just after a change is due. Most of
 * them share the fixture's scene s, and item and volume must both be in place before Contact runs.
 * The last test leaves that scene aside and drives a whole run of its own.
 */
#include "platform/tween/TweenManager.h"
#include "tests/game/support/ItemFixture.h"

#include <gtest/gtest.h>
#include <optional>

using namespace fixture;

namespace {

// ---------------------------------------------------------------- the rule table

struct GateCase {
    // Becomes the test's name through the lambda given to the suite below, so it must be unique
    // and hold just letters, digits and underscores, or GoogleTest refuses the suite.
    const char* name;
    const char* tag;
    int modelSlot;
    std::vector<int> toppings;
    // The expected text from Look: the shown model slot, then for slots 3 and 5 the shown toppings
    // in brackets, in rising order. "5[3,6]" is slot 5 with toppings 3 and 6, and "3[]" is slot 3
    // with none.
    std::string lookAfter;
    // What the contact adds to the money, not the balance after it.
    int32_t money;
    // Empty means that no haptic may play, not that haptics go unchecked.
    std::optional<HapticPreset> haptic;
    const char* popUp; // nullptr: none
};

// GoogleTest prints the parameter through this when a case fails; without it the report would show
// the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const GateCase& c) {
    return os << c.name;
}

constexpr auto SOFT = HapticPreset::SoftImpact;
constexpr auto HEAVY = HapticPreset::HeavyImpact;

// Refusals stand beside the successes, since a gate that reacts to the wrong look would otherwise
// go unnoticed. One contact upgrades one cream: from {2, 5} the cherry turns 2 into 0 and leaves
// 5, giving "3[0,5]", and from {0, 5} it turns 5 into 6, giving "3[0,6]". A cake may be slot 3 or
// slot 5; both lead to slot 4 for 6 money, and the toppings vanish from the look.
const GateCase GATE_CASES[] = {
    {"FlourOnStart", "Flour", 0, {}, "1", 2, SOFT, "numPrefab"},
    {"FlourNeedsTheStart", "Flour", 1, {}, "1", 0, {}, nullptr},
    {"DoughOnFlour", "Dough", 1, {}, "2", 2, SOFT, "numPrefab"},
    {"DoughOtherwiseNothing", "Dough", 0, {}, "0", 0, {}, nullptr},
    {"DoughOnACake", "Dough", 3, {}, "3[]", 0, {}, nullptr},
    {"CakeOnDough", "Cake", 2, {}, "3[]", 2, SOFT, "numPrefab"},
    {"Cake2OnDough", "Cake2", 2, {}, "5[]", 2, SOFT, "numPrefab"},
    {"CakeNeedsDough", "Cake", 1, {}, "1", 0, {}, nullptr},
    {"KingCakeFromFirstForm", "KingCake", 3, {2, 3}, "4", 6, HEAVY, "addMoney6"},
    {"KingCakeFromSecondForm", "KingCake", 5, {}, "4", 6, HEAVY, "addMoney6"},
    {"KingCakeOnKingCake", "KingCake", 4, {}, "4", 0, {}, nullptr},
    {"KingCakeNeedsACake", "KingCake", 2, {}, "2", 0, {}, nullptr},
    {"CreamOnFirstForm", "Cream", 3, {}, "3[2]", 2, SOFT, "numPrefab"},
    {"CreamOnSecondForm", "Cream", 5, {}, "5[2]", 2, SOFT, "numPrefab"},
    {"CreamAgainPaysAgain", "Cream", 3, {2}, "3[2]", 2, SOFT, "numPrefab"},
    {"CreamNeedsACake", "Cream", 2, {}, "2", 0, {}, nullptr},
    {"Cream2OnFirstForm", "Cream2", 3, {2}, "3[2,5]", 2, SOFT, "numPrefab"},
    {"Cream2OnSecondForm", "Cream2", 5, {}, "5[5]", 2, SOFT, "numPrefab"},
    {"CherryTakesTheFirstCreamOnly", "Cherry", 3, {2, 5}, "3[0,5]", 2, SOFT, "numPrefab"},
    {"SecondCherryTakesTheSecondCream", "Cherry", 3, {0, 5}, "3[0,6]", 2, SOFT, "numPrefab"},
    {"CherryOnSecondFormCream", "Cherry", 5, {2}, "5[0]", 2, SOFT, "numPrefab"},
    {"CherryOnSecondFormCream2", "Cherry", 5, {5}, "5[6]", 2, SOFT, "numPrefab"},
    {"CherryNeedsCream", "Cherry", 3, {}, "3[]", 0, {}, nullptr},
    {"CherryOnCherriesOnly", "Cherry", 5, {0, 6}, "5[0,6]", 0, {}, nullptr},
    {"ChocolateOnCream", "Chocolate", 3, {2}, "3[2,3]", 2, SOFT, "numPrefab"},
    {"ChocolateOnCherry", "Chocolate", 3, {0}, "3[0,3]", 2, SOFT, "numPrefab"},
    {"ChocolateOnSecondFormCherry", "Chocolate", 5, {6}, "5[3,6]", 2, SOFT, "numPrefab"},
    {"ChocolateOnSecondFormCream2", "Chocolate", 5, {5}, "5[3,5]", 2, SOFT, "numPrefab"},
    {"ChocolateNeedsCreamOrCherry", "Chocolate", 3, {}, "3[]", 0, {}, nullptr},
    {"ChocolateAloneIsNotEnough", "Chocolate", 5, {3}, "5[3]", 0, {}, nullptr},
    {"TagsAreCaseSensitive", "flour", 0, {}, "0", 0, {}, nullptr},
    {"OtherTagsDoNothing", "Finish", 0, {}, "0", 0, {}, nullptr},
};

class GateRuleTest : public ItemTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateRuleTest, SwitchesSlotsPaysPlaysAndShowsAsTheTableSays) {
    const GateCase& c = GetParam();
    const Vec3 gate{X, 0, 10};
    // The item stands where the volume will be, so the two overlap when the contact is run.
    StackableCube& cube = Item(gate, c.modelSlot, c.toppings);
    Volume(c.tag, gate);
    // Read after the set-up, so that the difference below is the contact's doing alone.
    const int32_t before = s.Money();
    Contact();

    EXPECT_EQ(Look(cube), c.lookAfter);
    EXPECT_EQ(s.Money() - before, c.money);
    // The optional becomes a list of one or none, which makes a second or stray haptic fail as
    // well as a missing one.
    const std::vector<HapticPreset> expected =
        c.haptic ? std::vector<HapticPreset>{*c.haptic} : std::vector<HapticPreset>{};
    EXPECT_EQ(Presets(), expected);
    for (const char* name : {"numPrefab", "addMoney6"}) {
        const bool wanted = c.popUp != nullptr && std::string(c.popUp) == name;
        // Both names are counted in every case, so a pop-up of the wrong kind fails too. The
        // assertion has to end the test on a mismatch, as the code below reads element 0.
        ASSERT_EQ(All(name).size(), wanted ? 1u : 0u) << name;
        if (!wanted) continue;
        // Beside the gate, as a root object.
        const Transform& t = All(name)[0]->GetTransform();
        EXPECT_EQ(t.Parent(), nullptr);
        EXPECT_TRUE(math::ApproxEqual(t.Position(), gate + Vec3(1.6f, 1.4f, -1.0f), 1e-5f));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GateRuleTest, ::testing::ValuesIn(GATE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- gates one by one

using IngredientGateTest = ItemTest;

// Carries one item through seven gates set 10 apart, from z 10 to z 70. Earlier gates stay in the
// world, so the item is moved onto the new one before Contact and meets that one alone. At the
// cherry "3[2]" becomes "3[0]" because the cream is replaced, while the chocolate is added beside
// the cherry.
TEST_F(IngredientGateTest, AnItemWalksTheWholeChainToAKingCake) {
    StackableCube& cube = Item({X, 0, 0});
    const char* chain[] = {"Flour", "Dough", "Cake", "Cream", "Cherry", "Chocolate", "KingCake"};
    const char* looks[] = {"1", "2", "3[]", "3[2]", "3[0]", "3[0,3]", "4"};
    for (int i = 0; i < 7; ++i) {
        Volume(chain[i], {X, 0, 10.0f * (i + 1)});
        cube.GetGameObject().GetTransform().SetPosition({X, 0, 10.0f * (i + 1)});
        Contact();
        EXPECT_EQ(Look(cube), looks[i]) << chain[i];
    }
    // Six gates pay 2 and the KingCake gate pays 6, which makes 18.
    EXPECT_EQ(s.Money(), 2 * 6 + 6);
}

// One gate serves four items in turn, so the stage left by one item is what the next one meets.
// Slots 0 and 3 gain nothing at a Dough gate, yet their contact still has to leave its animator in
// stage 1.
TEST_F(IngredientGateTest, TheDoughGateAnimatesToStage2OnlyForFlour) {
    GameObject& gate = Volume("Dough", {X, 0, 10});
    Animator& animator = *gate.GetTransform().Child(0)->GetGameObject().GetComponent<Animator>();
    struct Step {
        int modelSlot;
        bool stage1, stage2;
        float speed;
    };
    // Start look: back to stage 1; flour: stage 2; anything else after that: stage 1 again.
    for (const Step& step : {Step{0, true, false, 1.0f}, Step{1, false, true, 2.8f},
                             Step{3, true, false, 1.0f}, Step{1, false, true, 2.8f}}) {
        StackableCube& cube = Item({X, 0, 10}, step.modelSlot);
        Contact();
        EXPECT_EQ(animator.GetBool("Stage1"), step.stage1) << step.modelSlot;
        EXPECT_EQ(animator.GetBool("Stage2"), step.stage2) << step.modelSlot;
        EXPECT_FLOAT_EQ(animator.speed, step.speed) << step.modelSlot;
        // The item goes and a frame is run, so the gate is free before the next item is placed in
        // it.
        s.world.Destroy(&cube.GetGameObject());
        s.Step();
    }
}

// Counted from the contact, the scale is 1.7 at 0.1 s and 1.1 at 0.22 s; the pop-up is still there
// at 0.28 s and gone by 0.31 s.
TEST_F(IngredientGateTest, TheGainPopUpSwellsSettlesAndGoesAfterAThirdOfASecond) {
    Item({X, 0, 10});
    Volume("Flour", {X, 0, 10});
    Contact();
    GameObject* popUp = s.world.Find("numPrefab");
    ASSERT_NE(popUp, nullptr);
    // Reads as empty once the object is destroyed, which the raw pointer cannot tell. After the
    // last step popUp must not be used.
    const Ref<GameObject> shown(popUp);
    s.StepSeconds(0.1, 0.01);
    EXPECT_NEAR(popUp->GetTransform().LocalScale().x, 1.7f, 1e-4f);
    s.StepSeconds(0.12, 0.01); // the settling tween starts with the next frame
    EXPECT_NEAR(popUp->GetTransform().LocalScale().x, 1.1f, 1e-4f);
    s.StepSeconds(0.06, 0.01);
    EXPECT_TRUE(shown);
    s.StepSeconds(0.03, 0.01);
    EXPECT_FALSE(shown);
}

// The gate is raised to y 0.5 to show that the effect's 1.6 counts from the gate, giving y 2.1,
// and not from the ground. Its lifetime is bracketed: present after 3.9 s, gone after 4.1 s.
TEST_F(IngredientGateTest, TheFlourEffectRisesAboveTheGateForFourSeconds) {
    const Vec3 gate{X, 0.5f, 10};
    Item(gate);
    Volume("Flour", gate);
    Contact();
    GameObject* flour = s.world.Find("zerna");
    ASSERT_NE(flour, nullptr);
    const Ref<GameObject> effect(flour);
    EXPECT_EQ(flour->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(math::ApproxEqual(flour->GetTransform().Position(), gate + Vec3(0, 1.6f, 0), 1e-5f));
    s.StepSeconds(3.9);
    EXPECT_TRUE(effect);
    s.StepSeconds(0.2);
    EXPECT_FALSE(effect);
}

TEST_F(IngredientGateTest, TheCakeEffectJumpsOffTheGateWithTheWorldsDraws) {
    for (const char* tag : {"Cake", "Cake2"}) {
        // In "Cake" index 4 is the closing zero byte, so the read stays within the string. "Cake2"
        // goes to z 30, clear of the first gate, which still stands at z 10.
        const Vec3 at{X, 0, tag[4] == '2' ? 30.0f : 10.0f};
        Item(at, 2);
        GameObject& gate = Volume(tag, at);
        gate.GetTransform().SetEulerAngles({0, 90, 0}); // the jump is in the gate's own space
        // A copy of the generator, taken last before the contact, so drawing from it leaves the
        // world's own sequence alone. The three draws below must keep the order and the ranges
        // that the gate uses, or the prediction no longer matches.
        Random predicted = s.world.GetRandom();
        Contact();
        const float a = predicted.Range(-15.0f, 15.0f);
        const float b = predicted.Range(0.7f, 1.0f);
        const float c = predicted.Range(15.0f, 25.0f);

        GameObject* bowl = s.world.Find("miska");
        ASSERT_NE(bowl, nullptr) << tag;
        const Ref<GameObject> effect(bowl);
        Transform& t = bowl->GetTransform();
        EXPECT_EQ(t.Parent(), &gate.GetTransform()) << tag;
        EXPECT_TRUE(math::ApproxEqual(t.Position(), at, 1e-4f)) << tag;
        s.StepSeconds(1.0);
        EXPECT_TRUE(math::ApproxEqual(t.LocalRotation(), math::FromEuler({-121, -160, 203}), 1e-4f)) << tag;
        s.StepSeconds(1.0);
        // With the gate turned by 90 degrees, a jump made in world space would not end at (a, b,
        // c) here.
        EXPECT_TRUE(math::ApproxEqual(t.LocalPosition(), Vec3(a, b, c), 1e-4f)) << tag;
        s.StepSeconds(0.9);
        EXPECT_TRUE(effect) << tag;
        s.StepSeconds(0.2);
        // The first bowl must be gone before the loop comes round, as Find goes by name and has to
        // return the second gate's bowl.
        EXPECT_FALSE(effect) << tag;
    }
}

TEST_F(IngredientGateTest, AGatePunchMidSwingSwingsAboutTheRestingScaleAndOnStackedCompletesIt) {
    StackableCube& cube = Item({X, 0, 10});
    Transform& t = cube.GetGameObject().GetTransform();
    cube.OnStacked();
    s.StepSeconds(0.1, 0.01);
    // Makes sure the item is clearly off its resting size; at scale 1 the checks that follow would
    // pass without proving anything.
    ASSERT_GT(std::abs(t.LocalScale().x - 1.0f), 0.01f);

    // The running punch is not completed by the gate; the gate punch swings about the resting
    // scale, not about the middle of the stacking punch's swing (else the item would keep that size).
    Volume("Flour", {X, 0, 10});
    Contact();
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
    s.StepSeconds(0.1, 0.01);
    ASSERT_GT(std::abs(t.LocalScale().x - 1.0f), 0.01f);

    // The gate punch is the item's punch now: stacking completes it, back to where it began.
    cube.OnStacked();
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
    // The last OnStacked also began a punch of its own, and 0.6 s lets it run out.
    s.StepSeconds(0.6, 0.01);
    EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-5f);
}

// The upper bound is the resting scale plus 0.3. The lower one is looser because frames 0.02 s
// apart may miss the peak, yet 1.2 still rules out a swing of only two tenths. Thirty frames make
// 0.6 s, by which time the scale must be back at 1.
TEST_F(IngredientGateTest, TheGatePunchSwingsByThreeTenths) {
    StackableCube& cube = Item({X, 0, 10});
    Transform& t = cube.GetGameObject().GetTransform();
    Volume("Flour", {X, 0, 10});
    Contact();
    float largest = 0;
    for (int i = 0; i < 30; ++i) {
        s.Step(1, 0.02);
        largest = std::max(largest, t.LocalScale().x);
    }
    EXPECT_GT(largest, 1.2f);
    EXPECT_LE(largest, 1.3f + 1e-4f);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
}

// Item and collider are switched off separately, and the collider alone decides whether the gate
// is met. Three frames with it off change nothing; switching it on while already inside counts as
// entering, though the item itself is still disabled.
TEST_F(IngredientGateTest, ADisabledItemStillReactsAndAColliderBackOnInsideAGateMeetsIt) {
    StackableCube& cube = Item({X, 0, 10});
    cube.SetEnabled(false); // as the pits and the sell gate leave a taken item
    cube.Collider()->SetEnabled(false);
    Volume("Flour", {X, 0, 10});
    s.Step(3);
    EXPECT_EQ(Look(cube), "0");
    cube.Collider()->SetEnabled(true); // a drop jump that landed in the gate
    s.Step(3);
    EXPECT_EQ(Look(cube), "1");
    EXPECT_EQ(s.Money(), 2);
}

// ---------------------------------------------------------------- a real run

TEST_F(IngredientGateTest, AStackOfNThroughAFlourGateEarnsTwoN) {
    // A gate that paid once per stack would pass with one item, so a stack of four is tried as
    // well.
    for (int n : {1, 4}) {
        GameScene run{{LevelTemplate("L0", {})}};
        run.Step();
        run.StartRun();
        const float z0 = run.player->GetTransform().Position().z;
        std::vector<StackableCube*> items;
        for (int i = 0; i < n; ++i) {
            // For n = 4 the items lie 2, 3.5, 5 and 6.5 ahead of the player and the gate lies at
            // 12, so collecting comes before the gate. The check on collected confirms it.
            GameObject& item = run.SpawnItem({0, 0.5f, z0 + 2.0f + 1.5f * i});
            items.push_back(item.GetComponent<StackableCube>());
            WireItemTemplates(*items.back());
        }
        GameObject& gate = run.world.CreateObject("FlourGate");
        gate.tag = "Flour";
        gate.GetTransform().SetPosition({0, 1, z0 + 12.0f});
        BoxCollider& box = gate.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {8, 3, 0.5f};
        run.world.AwakePending();

        while (run.StackSize() < static_cast<size_t>(n))
            run.Step();
        // Picking up pays 2 an item as well, so the gate's share is counted from here: for n = 4,
        // 8 from collecting and another 8 from the gate.
        const int32_t collected = run.Money();
        EXPECT_EQ(collected, 2 * n);
        run.StepSeconds(4.0);
        EXPECT_EQ(run.Money() - collected, 2 * n) << n;
        for (StackableCube* item : items)
            EXPECT_EQ(Look(*item), "1");
        // Collecting plays another preset, so the soft impacts are the gate's: one for each item,
        // and more would mean that an item reacted twice.
        int soft = 0;
        for (const auto& e : run.Haptics().entries)
            soft += e.preset == SOFT ? 1 : 0;
        EXPECT_EQ(soft, n);
    }
}

} // namespace
