#include "game/money/CoinsManager.h"
#include "game/shop/ShopManager.h"
#include "tests/game/support/GameFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace fixture;

namespace {

const Vec3 WALLET_COUNTER{900.0f, 1800.0f, 0.0f};
const Vec3 COIN_LOCAL{3.0f, -2.0f, 0.0f};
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
    int LightImpacts() {
        return static_cast<int>(
            std::count_if(s.Haptics().entries.begin(), s.Haptics().entries.end(),
                          [](const auto& e) { return !e.isClip && e.preset == HapticPreset::LightImpact; }));
    }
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

// Each arriving coin pays exactly one unit and plays one light impact; a payout larger than the
// pool flies the missing coins as the first ones come back, so the whole amount arrives.
TEST_F(CoinFlight, EveryUnitArrivesAsACoinEvenBeyondThePool) {
    ShopManager::SetMoney(s.world, 7);
    const Vec3 from{500.0f, 400.0f, 0.0f};
    coins->AddCoins(from, 35);
    EXPECT_EQ(Flying(), 20) << "the whole pool leaves in the same frame";
    for (const Transform* c : counter->Children()) {
        const Vec3 p = c->Position();
        EXPECT_LE(std::abs(p.x - from.x), LENGHT);
        EXPECT_LE(std::abs(p.y - from.y), HIGHT);
        EXPECT_EQ(p.z, from.z);
    }
    EXPECT_EQ(coins->WaitingCoins(), 15);

    int frames = 0;
    while ((Wallet() < 7 + 35 || Flying() > 0) && frames < 600) {
        s.Step();
        ++frames;
        ASSERT_EQ(Wallet() - 7, LightImpacts()) << "one unit and one impact per coin, frame " << frames;
        ASSERT_EQ(counter->ChildCount(), 20) << "the pool never grows";
    }
    EXPECT_EQ(Wallet(), 7 + 35);
    EXPECT_LE(frames, static_cast<int>(2 * MAX_FLIGHT * 60) + 2)
        << "the second wave leaves as the first lands";
    EXPECT_EQ(coins->coinsQueue.size(), 20u);
    EXPECT_EQ(coins->WaitingCoins(), 0);
    s.StepSeconds(2.0);
    EXPECT_EQ(Wallet(), 7 + 35) << "nothing more";
}

TEST_F(CoinFlight, ASecondPayoutWhileThePoolIsOutWaitsItsTurn) {
    coins->AddCoins({0, 0, 0}, 20);
    coins->AddCoins({0, 0, 0}, 5);
    EXPECT_EQ(Flying(), 20);
    EXPECT_EQ(coins->WaitingCoins(), 5);
    s.StepSeconds(3.0);
    EXPECT_EQ(Wallet(), 25);
    EXPECT_EQ(LightImpacts(), 25);
}

TEST_F(CoinFlight, NothingOrLessFliesNothing) {
    for (int32_t amount : {0, -3}) {
        coins->AddCoins({0, 0, 0}, amount);
        EXPECT_EQ(Flying(), 0);
    }
    s.StepSeconds(1.5);
    EXPECT_EQ(Wallet(), 0);
    EXPECT_EQ(LightImpacts(), 0);
    EXPECT_EQ(coins->WaitingCoins(), 0);
}

TEST_F(CoinFlight, ACoinFliesToWhereTheCounterWasWhenItLeft) {
    s.Step(); // the counter's position is refreshed every frame
    coins->AddCoins({100.0f, 100.0f, 0.0f}, 1);
    GameObject* flying = nullptr;
    for (const Transform* c : counter->Children())
        if (c->GetGameObject().ActiveSelf()) flying = &c->GetGameObject();
    ASSERT_NE(flying, nullptr);
    const Vec3 moved{200.0f, 300.0f, 0.0f};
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
    MakeCoins(0);
    coins->AddCoins({0, 0, 0}, 12);
    EXPECT_EQ(Wallet(), 12);
    EXPECT_EQ(coins->WaitingCoins(), 0);
}

TEST_F(CoinFlight, APayoutTheLevelSnapshotAsksForReachesTheWallet) {
    GameObject& start = s.world.CreateObject("AccrualStart");
    start.GetTransform().SetPosition({540.0f, 900.0f, 0.0f});
    s.stacker->accrualMoneyTransform = &start;
    s.stacker->AddMoneyOnLevel(26);
    s.stacker->UpdateAccrualMoney();
    s.stacker->AccrualMoney();
    s.StepSeconds(2.5);
    EXPECT_EQ(Wallet(), 26);
    EXPECT_EQ(LightImpacts(), 26);
}

} // namespace
