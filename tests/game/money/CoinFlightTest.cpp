/*
 * Follows a payout from AddCoins to the wallet. The amount is first recorded in the store as owed,
 * pooled coins then carry shares of it, and each landing moves a share from owed to the wallet, so
 * the sum of the two holds throughout. The pool consists of children of the wallet counter, where
 * an active child is a coin in flight and an inactive one waits for its next use. With no coin to
 * send, the amount goes to the wallet at once. Other tests cover money still owed when a session
 * ends or the player leaves.
 */
#include "game/money/CoinsManager.h"
#include "game/shop/ShopManager.h"
#include "tests/game/support/GameFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace fixture;

namespace {

const Vec3 WALLET_COUNTER{900.0f, 1800.0f, 0.0f};
// Not zero, so a coin that lost its local placement when put under the counter would be noticed.
const Vec3 COIN_LOCAL{3.0f, -2.0f, 0.0f};
// The largest distance from the payout's origin at which a coin may start, 40 across and 20 up or
// down.
constexpr float LENGHT = 40.0f;
constexpr float HIGHT = 20.0f;
constexpr float MIN_FLIGHT = 0.5f;
constexpr float MAX_FLIGHT = 1.0f;

ObjectTemplate CoinTemplate() {
    return ObjectTemplate("Coin", [](World& w) -> GameObject& {
        GameObject& coin = w.CreateObject("Coin");
        coin.GetTransform().SetLocalPosition(COIN_LOCAL);
        return coin;
    });
}

class CoinFlight : public ::testing::Test {
protected:
    GameScene s{{LevelTemplate("L0", {})}};
    CoinsManager* coins = nullptr;
    Transform* counter = nullptr;

    void SetUp() override { MakeCoins(20); }

    // The fields are filled after the component is added but still inside the build function, and
    // the pool has the requested size, so it is made only once that function has returned. A
    // second call adds another manager and points both members at the new one.
    void MakeCoins(int32_t pool) {
        s.world.Instantiate(ObjectTemplate("Coins", [&](World& w) -> GameObject& {
            GameObject& wallet = w.CreateObject("WalletCounter");
            wallet.GetTransform().SetPosition(WALLET_COUNTER);
            counter = &wallet.GetTransform();
            coins = &wallet.AddComponent<CoinsManager>();
            coins->animatedCoinPrefab = CoinTemplate();
            coins->target = counter;
            coins->maxCoins = pool;
            coins->minAnimDuration = MIN_FLIGHT;
            coins->maxAnimDuration = MAX_FLIGHT;
            coins->easeType = Ease::InOutBack;
            coins->lenght = LENGHT;
            coins->hight = HIGHT;
            return wallet;
        }));
        s.Step();
    }
    int32_t Wallet() { return ShopManager::Money(s.world); }
    // Counts only light impact presets; clips and other presets are left out.
    int LightImpacts() {
        return static_cast<int>(
            std::count_if(s.Haptics().entries.begin(), s.Haptics().entries.end(),
                          [](const auto& e) { return !e.isClip && e.preset == HapticPreset::LightImpact; }));
    }
    // Counts the counter's active children, so it relies on coins being its only children.
    int Flying() {
        int n = 0;
        for (const Transform* c : counter->Children())
            n += c->GetGameObject().ActiveSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(CoinFlight, ThePoolIsMadeOnceUnderTheWalletCounter) {
    EXPECT_TRUE(CoinsManager::instance(s.world) == coins);
    ASSERT_EQ(counter->ChildCount(), 20);
    ASSERT_EQ(coins->coinsQueue.size(), 20u);
    for (const Transform* c : counter->Children()) {
        EXPECT_FALSE(c->GetGameObject().ActiveSelf());
        EXPECT_EQ(c->LocalPosition(), COIN_LOCAL) << "the coin keeps its local placement";
    }
    EXPECT_EQ(coins->targetPosition, WALLET_COUNTER);
}

int32_t Owed(World& world) {
    return CoinsManager::MoneyOwed(world);
}

// All coins of a payout leave in one frame; beyond the pool each coin carries a share, the shares
// add up to the amount, and the whole payout is in the wallet within one flight time. What has not
// landed is owed in the store, so wallet + owed stays the same from frame to frame.
TEST_F(CoinFlight, APayoutBeyondThePoolLandsWhollyWithinOneFlight) {
    // Money already in the wallet shows that a payout is added to it and does not replace it.
    ShopManager::SetMoney(s.world, 7);
    const Vec3 from{500.0f, 400.0f, 0.0f};
    // 35 over 20 coins is more than one each, so some must carry a bigger share, and the shares
    // still have to add up to exactly 35.
    coins->AddCoins(from, 35);
    EXPECT_EQ(Flying(), 20) << "the whole pool leaves in the same frame";
    for (const Transform* c : counter->Children()) {
        const Vec3 p = c->Position();
        EXPECT_LE(std::abs(p.x - from.x), LENGHT);
        EXPECT_LE(std::abs(p.y - from.y), HIGHT);
        EXPECT_EQ(p.z, from.z);
    }
    EXPECT_EQ(Owed(s.world), 35);
    EXPECT_EQ(coins->CurrentPayout(), 35);

    int frames = 0;
    // The frame limit ends the loop if a coin never lands; the check on the frame count below then
    // fails.
    while (Flying() > 0 && frames < 600) {
        s.Step();
        ++frames;
        ASSERT_EQ(Wallet() + Owed(s.world), 7 + 35) << "frame " << frames;
        ASSERT_EQ(counter->ChildCount(), 20) << "the pool never grows";
    }
    EXPECT_EQ(Wallet(), 7 + 35);
    EXPECT_EQ(Owed(s.world), 0);
    EXPECT_FALSE(s.GetStore().HasKey(CoinsManager::MONEY_OWED_KEY)) << "nothing owed, no key";
    EXPECT_EQ(coins->LandedOfCurrentPayout(), 35);
    EXPECT_EQ(LightImpacts(), 20) << "one light impact per coin";
    // The longest flight of 1 s is 60 frames, and two more are allowed, which makes 62.
    EXPECT_LE(frames, static_cast<int>(MAX_FLIGHT * 60) + 2) << "the last coin lands within one flight";
    EXPECT_EQ(coins->coinsQueue.size(), 20u);
    s.StepSeconds(2.0);
    EXPECT_EQ(Wallet(), 7 + 35) << "nothing more";
}

TEST_F(CoinFlight, APayoutWhileEveryCoinIsOutIsPaidAtOnce) {
    coins->AddCoins({0, 0, 0}, 20);
    // The first payout has emptied the queue, so these 5 skip the flight and the owed amount. The
    // wallet shows 5 while 20 are still owed, and 25 after the landings.
    coins->AddCoins({0, 0, 0}, 5);
    EXPECT_EQ(Flying(), 20);
    EXPECT_EQ(Wallet(), 5);
    EXPECT_EQ(Owed(s.world), 20);
    s.StepSeconds(MAX_FLIGHT + 0.1);
    EXPECT_EQ(Wallet(), 25);
    EXPECT_EQ(Owed(s.world), 0);
}

// A way out of the game pays what is owed at once; the coins still flying then land without
// paying it a second time.
TEST_F(CoinFlight, PayingOwedAtOnceIsNeverPaidTwice) {
    coins->AddCoins({0, 0, 0}, 30);
    // A quarter of a second is shorter than the shortest flight, so no coin has landed and all 30
    // are still owed.
    s.StepSeconds(MIN_FLIGHT * 0.5);
    EXPECT_EQ(CoinsManager::PayOwedAtOnce(s.world), 30);
    EXPECT_EQ(Wallet(), 30);
    EXPECT_EQ(Owed(s.world), 0);
    s.StepSeconds(MAX_FLIGHT + 0.1);
    EXPECT_EQ(Wallet(), 30);
    EXPECT_EQ(Flying(), 0) << "the coins still come home";
    // The landings that paid nothing must not spoil the next payout: 30 plus 4 gives 34.
    coins->AddCoins({0, 0, 0}, 4);
    s.StepSeconds(MAX_FLIGHT + 0.1);
    EXPECT_EQ(Wallet(), 34) << "a later payout pays as usual";
}

// A session that ended with coins in the air left them owed in the store: the next start pays them.
TEST(CoinFlightRestart, MoneyOwedFromTheLastSessionIsPaidAtTheStart) {
    GameScene s{{LevelTemplate("L0", {})}};
    // Both amounts are stored before the manager exists, because it settles the debt while being
    // created. No frame is stepped: 3 plus 17 is already 20 afterwards.
    s.GetStore().SetInt(CoinsManager::MONEY_OWED_KEY, 17);
    ShopManager::SetMoney(s.world, 3);
    s.world.Instantiate(ObjectTemplate("Coins", [](World& w) -> GameObject& {
        GameObject& wallet = w.CreateObject("WalletCounter");
        wallet.AddComponent<CoinsManager>();
        return wallet;
    }));
    EXPECT_EQ(ShopManager::Money(s.world), 20);
    EXPECT_EQ(CoinsManager::MoneyOwed(s.world), 0);
    bool logged = false;
    for (const auto& line : s.world.GetLog().Lines())
        logged |= line.text == "Paid 17 coins owed from the last session";
    EXPECT_TRUE(logged);
}

TEST_F(CoinFlight, NothingOrLessFliesNothing) {
    // A negative amount is ignored, not taken from the wallet, and leaves nothing owed.
    for (int32_t amount : {0, -3}) {
        coins->AddCoins({0, 0, 0}, amount);
        EXPECT_EQ(Flying(), 0);
    }
    s.StepSeconds(1.5);
    EXPECT_EQ(Wallet(), 0);
    EXPECT_EQ(LightImpacts(), 0);
    EXPECT_EQ(Owed(s.world), 0);
}

TEST_F(CoinFlight, ACoinFliesToWhereTheCounterWasWhenItLeft) {
    s.Step(); // the counter's position is refreshed every frame
    coins->AddCoins({100.0f, 100.0f, 0.0f}, 1);
    // One unit sends one coin, so the single active child is the coin to follow.
    GameObject* flying = nullptr;
    for (const Transform* c : counter->Children())
        if (c->GetGameObject().ActiveSelf()) flying = &c->GetGameObject();
    ASSERT_NE(flying, nullptr);
    const Vec3 moved{200.0f, 300.0f, 0.0f};
    // The coin is a child of the counter, so this move would carry it along if it flew in local
    // coordinates. It must still land at the old place, near 900, 1800, although the manager's
    // target already reads 200, 300.
    counter->SetPosition(moved);
    s.Step();
    EXPECT_EQ(coins->targetPosition, moved);
    s.StepSeconds(MAX_FLIGHT + 0.1f);
    EXPECT_EQ(Wallet(), 1);
    EXPECT_FALSE(flying->ActiveSelf());
    const Vec3 landed = flying->GetTransform().Position();
    EXPECT_NEAR(landed.x, WALLET_COUNTER.x, 1e-2f);
    EXPECT_NEAR(landed.y, WALLET_COUNTER.y, 1e-2f);
}

TEST_F(CoinFlight, WithoutAnyCoinThePayoutIsPaidAtOnce) {
    // Replaces the fixture's manager in the members with one whose pool is empty, so the payout
    // has no coin to wait for.
    MakeCoins(0);
    coins->AddCoins({0, 0, 0}, 12);
    EXPECT_EQ(Wallet(), 12);
    EXPECT_EQ(Owed(s.world), 0);
}

TEST_F(CoinFlight, APayoutTheLevelSnapshotAsksForReachesTheWallet) {
    GameObject& start = s.world.CreateObject("AccrualStart");
    start.GetTransform().SetPosition({540.0f, 900.0f, 0.0f});
    s.stacker->accrualMoneyTransform = &start;
    // The order matters: the money is earned, then copied into the snapshot, and the payout is
    // made from that snapshot. The 26 exceed the pool, hence 20 impacts for 20 coins.
    s.stacker->AddMoneyOnLevel(26);
    s.stacker->UpdateAccrualMoney();
    s.stacker->AccrualMoney();
    s.StepSeconds(2.5);
    EXPECT_EQ(Wallet(), 26);
    EXPECT_EQ(LightImpacts(), 20);
}

} // namespace
