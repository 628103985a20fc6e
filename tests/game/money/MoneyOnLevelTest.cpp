#include "game/money/MoneyOnLevelView.h"
#include "tests/game/support/GameFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

class MoneyOnLevel : public ::testing::Test {
protected:
    GameScene s{{LevelTemplate("L0", {})}};
    std::vector<int32_t> changes;
    void SetUp() override {
        s.Step();
        Stacker::OnMoneyOnLevelValueChangeEvent(s.world).AddListener(
            CustomEventSystem::Callback<int32_t>::OfClosure([this](int32_t v) { changes.push_back(v); }));
    }
};

TEST_F(MoneyOnLevel, EveryWriteGoesToTheStoreAndRaisesTheChange) {
    s.stacker->AddMoneyOnLevel(2);
    s.stacker->AddMoneyOnLevel(6);
    s.stacker->RemoveMoneyOnLevel(2);
    EXPECT_EQ(s.GetStore().GetInt("MoneyOnLevel", -99), 6);
    s.GetStore().SetInt("MoneyOnLevel", 40); // no copy of its own: the store is the value
    EXPECT_EQ(s.Money(), 40);
    s.stacker->AllRemoveMoneyOnLevel();
    EXPECT_EQ(changes, (std::vector<int32_t>{2, 8, 6, 0}));
    EXPECT_EQ(s.Money(), 0);
}

// The money keeps what it last read or wrote while the store stands still; whatever else changes
// the store in between (a delete, a reset, a load, a text under the key) must show in the next
// read, and a write must leave the store as writing it directly would.
TEST_F(MoneyOnLevel, ChangesToTheStoreBehindItsBackAreRead) {
    struct Case {
        const char* what;
        void (*change)(Store&);
        int32_t read;
    };
    const Case cases[] = {
        {"the key set", [](Store& store) { store.SetInt("MoneyOnLevel", 40); }, 40},
        {"the key deleted", [](Store& store) { store.DeleteKey("MoneyOnLevel"); }, 0},
        {"everything deleted", [](Store& store) { store.DeleteAll(); }, 0},
        {"a text under the key", [](Store& store) { store.SetString("MoneyOnLevel", "7"); }, 0},
    };
    for (const Case& c : cases) {
        s.stacker->AddMoneyOnLevel(6);
        ASSERT_EQ(s.Money(), s.GetStore().GetInt("MoneyOnLevel", -1)) << c.what;
        c.change(s.GetStore());
        EXPECT_EQ(s.Money(), c.read) << c.what;
        // Zero is what a missing key or a text reads as; it is written as a number all the same.
        s.stacker->AllRemoveMoneyOnLevel();
        EXPECT_TRUE(s.GetStore().HasKey("MoneyOnLevel")) << c.what;
        EXPECT_EQ(s.GetStore().GetInt("MoneyOnLevel", -1), 0) << c.what;
    }
    EXPECT_EQ(changes.size(), 8u) << "each write raises the change, a write of the same value too";
}

TEST_F(MoneyOnLevel, TheStackerResetsItWhenCreated) {
    WorldServices services = WorldServices::Quiet();
    services.store = std::make_unique<MemoryStore>();
    services.store->SetInt("MoneyOnLevel", 55); // left from an earlier launch
    GameScene fresh({LevelTemplate("L0", {})}, std::move(services));
    EXPECT_EQ(fresh.GetStore().GetInt("MoneyOnLevel", -1), 0);
}

TEST_F(MoneyOnLevel, CollectGateThenKnockOffEndsAtZero) {
    s.StartRun();
    GameObject& item = s.SpawnItem(s.player->GetTransform().Position() + Vec3(0, 0, 2));
    s.StepSeconds(0.6);
    ASSERT_EQ(s.StackSize(), 1u);
    EXPECT_EQ(s.Money(), 2);
    s.stacker->AddMoneyOnLevel(2); // what a gate pays for the item
    EXPECT_EQ(s.Money(), 4);
    CustomEventSystem::Events::Of(s.world).OnObstacleCollision.Invoke(item.GetComponent<StackableCube>());
    EXPECT_EQ(s.Money(), 0); // -2, then the empty stack resets it
}

TEST_F(MoneyOnLevel, TheSnapshotIsTakenOnlyWhenAsked) {
    s.stacker->AddMoneyOnLevel(14);
    s.stacker->UpdateAccrualMoney();
    s.stacker->AddMoneyOnLevel(2);
    EXPECT_EQ(s.stacker->moneyOnLevelInt, 14);
}

TEST_F(MoneyOnLevel, AdditionWrapsLikePlain32BitArithmetic) {
    s.GetStore().SetInt("MoneyOnLevel", 2147483647);
    s.stacker->AddMoneyOnLevel(2);
    EXPECT_EQ(s.Money(), -2147483647);
}

TEST_F(MoneyOnLevel, TheLabelShowsPlusUntilTheFirstChangeThenPulses) {
    GameObject& labelObject = s.world.CreateObject("MoneyLabel");
    labelObject.AddComponent<RectTransform>();
    Text& label = labelObject.AddComponent<Text>();
    MoneyOnLevelView& view = labelObject.AddComponent<MoneyOnLevelView>();
    view.moneyOnLevel_text = &label;
    s.stacker->AddMoneyOnLevel(4);
    s.world.AwakePending();
    EXPECT_EQ(label.text, "+4");
    s.stacker->AddMoneyOnLevel(2);
    EXPECT_EQ(label.text, "6");
    s.stacker->AddMoneyOnLevel(-26);
    EXPECT_EQ(label.text, "-20");
    s.stacker->AddMoneyOnLevel(20);
    s.stacker->AllRemoveMoneyOnLevel(); // a reset to the zero it shows
    EXPECT_EQ(label.text, "0");
    s.stacker->AddMoneyOnLevel(6);
    EXPECT_EQ(label.text, "6");
    s.StepSeconds(0.2, 0.01);
    EXPECT_NEAR(labelObject.GetTransform().LocalScale().x, 1.2f, 1e-3f);
    s.StepSeconds(0.1, 0.01);
    EXPECT_NEAR(labelObject.GetTransform().LocalScale().x, 1.0f, 1e-3f);
}

} // namespace
