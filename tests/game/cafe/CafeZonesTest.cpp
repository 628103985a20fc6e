#include "game/shop/ShopManager.h"
#include "platform/store/Store.h"
#include "platform/ui/UiSystem.h"
#include "tests/game/support/CafeFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

// What the manager sets on a zone, as one comparable picture; the offer light and the button count
// as they are seen, so that hiding the button's object hides them too.
struct ZoneLook {
    bool rootAnimator;
    bool children[ZONE_CHILDREN];
    bool offerLight;
    bool button;
    bool peopleAnimator;

    friend bool operator==(const ZoneLook&, const ZoneLook&) = default;
};

ZoneLook LookOf(const GameObject& zone) {
    ZoneLook look{};
    look.rootAnimator = zone.GetComponent<Animator>()->IsEnabled();
    for (int i = 0; i < ZONE_CHILDREN; ++i)
        look.children[i] = zone.Child(i)->ActiveSelf();
    look.offerLight = zone.Child(1)->Child(0)->ActiveInHierarchy();
    look.button = zone.Child(1)->GetComponent<Button>()->IsActiveAndEnabled();
    look.peopleAnimator = zone.Child(5)->GetComponent<Animator>()->IsEnabled();
    return look;
}

//                                animator  0     1     2      3      4      5      6      7      8    light
//                                button people
const ZoneLook AS_BUILT{
    false, {true, true, true, false, false, false, false, false, false}, false, false, false};
const ZoneLook OFFERED{true, {true, true, false, true, false, false, false, false, false}, true, true, false};
const ZoneLook BOUGHT{
    false, {false, false, false, false, true, true, false, false, false}, false, false, false};
const ZoneLook BOUGHT_WITH_PEOPLE{
    false, {false, false, false, false, true, true, true, true, true}, false, false, true};

class CafeZones : public ::testing::Test {
protected:
    GameScene s{{LevelTemplate("L0", {})}};
    Cafes cafes;

    void SetUp() override {
        cafes = AddCafes(s);
        s.Step();
    }
    int32_t Wallet() { return ShopManager::Money(s.world); }
    void SetWallet(int32_t money) { ShopManager::SetMoney(s.world, money); }
    ZoneLook Look(int zone) { return LookOf(cafes.Zone(zone)); }
    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        for (const LogLine& line : s.world.GetLog().Lines())
            lines.push_back(line.text);
        return lines;
    }
};

TEST_F(CafeZones, TheSceneStartsWithNothingOffered) {
    EXPECT_EQ(Look(1), AS_BUILT);
    EXPECT_EQ(Look(2), AS_BUILT);
}

TEST_F(CafeZones, EachZoneIsOfferedOnTheFrameTheWalletHoldsItsPrice) {
    struct Case {
        int32_t wallet;
        bool zone1;
        bool zone2;
    };
    for (const Case& c :
         {Case{99, false, false}, Case{100, true, false}, Case{1999, true, false}, Case{2000, true, true}}) {
        GameScene fresh{{LevelTemplate("L0", {})}};
        Cafes parts = AddCafes(fresh);
        fresh.Step();
        ShopManager::SetMoney(fresh.world, c.wallet);
        EXPECT_EQ(LookOf(*parts.zone1), AS_BUILT) << "before the frame, wallet " << c.wallet;
        fresh.Step();
        EXPECT_EQ(LookOf(*parts.zone1), c.zone1 ? OFFERED : AS_BUILT) << "wallet " << c.wallet;
        EXPECT_EQ(LookOf(*parts.zone2), c.zone2 ? OFFERED : AS_BUILT) << "wallet " << c.wallet;
    }
}

TEST_F(CafeZones, ABoughtZoneKeepsTheChangeAndIsNeverOfferedAgain) {
    SetWallet(150);
    s.Step();
    ASSERT_TRUE(s.world.Ui().Click(cafes.BuyButton(1)).Clicked());
    EXPECT_EQ(Wallet(), 50);
    EXPECT_EQ(s.GetStore().GetInt("BuyZone1", -1), 1);
    EXPECT_EQ(cafes.manager->_buyZone1, 1);
    EXPECT_EQ(Look(1), BOUGHT);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Zone1 - Purchased"});
    EXPECT_TRUE(s.gameManager->cafe1->ActiveSelf()) << "the bought zone opens its café";

    SetWallet(5000);
    s.Step(3);
    EXPECT_EQ(Look(1), BOUGHT);
    EXPECT_EQ(Look(2), OFFERED);
    cafes.manager->PurchasedZone1(); // a stray second call
    EXPECT_EQ(Wallet(), 5000) << "a zone is paid for once";
}

TEST_F(CafeZones, ZoneTwoCanBeBoughtFirst) {
    SetWallet(2000);
    s.Step();
    ASSERT_TRUE(s.world.Ui().Click(cafes.BuyButton(2)).Clicked());
    EXPECT_EQ(Wallet(), 0);
    EXPECT_EQ(s.GetStore().GetInt("BuyZone2", -1), 1);
    EXPECT_FALSE(s.GetStore().HasKey("BuyZone1"));
    EXPECT_EQ(Look(2), BOUGHT);
    EXPECT_EQ(Look(1), OFFERED) << "the offer of zone 1 outlives the money that made it";
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Zone2 - Purchased"});
}

// The offer follows the wallet: once the money has gone (spent in the shop) the zone dims and its
// button takes no press; it lights again when the wallet holds the price once more.
TEST_F(CafeZones, AnOfferIsWithdrawnWhenTheWalletFallsBelowThePrice) {
    EXPECT_FALSE(s.world.Ui().Click(cafes.BuyButton(1)).Clicked()) << "not offered: the button is off";
    SetWallet(120);
    s.Step();
    ASSERT_EQ(Look(1), OFFERED);
    SetWallet(30); // spent in the shop
    s.Step();
    EXPECT_EQ(Look(1), AS_BUILT);
    EXPECT_FALSE(s.world.Ui().Click(cafes.BuyButton(1)).Clicked()) << "a dimmed offer takes no press";
    EXPECT_EQ(Wallet(), 30);
    EXPECT_FALSE(s.GetStore().HasKey("BuyZone1"));
    EXPECT_TRUE(LogLines().empty());
    EXPECT_FALSE(s.gameManager->cafe1->ActiveSelf());

    SetWallet(100);
    s.Step();
    EXPECT_EQ(Look(1), OFFERED) << "back when the wallet rises";
    ASSERT_TRUE(s.world.Ui().Click(cafes.BuyButton(1)).Clicked());
    EXPECT_EQ(Wallet(), 0);
    EXPECT_EQ(Look(1), BOUGHT);
}

// The offers keep the wallet they read until the store changes; money that reaches the store by any
// way (a save restored, a write past the shop, a store wiped) lights or dims them on the next frame.
TEST_F(CafeZones, AnOfferFollowsTheWalletHoweverTheStoreChanges) {
    platform::Store& store = s.GetStore();
    store.SetInt(ShopManager::MoneyKey, 150); // past the shop's own setter and its event
    s.Step();
    EXPECT_EQ(Look(1), OFFERED);
    store.SetString("skin", "color 2"); // another key changes: the wallet is read again, still enough
    s.Step();
    EXPECT_EQ(Look(1), OFFERED);
    store.DeleteAll();
    s.Step();
    EXPECT_EQ(Look(1), AS_BUILT);
    store.SetInt(ShopManager::MoneyKey, 100);
    s.Step();
    EXPECT_EQ(Look(1), OFFERED);
    store.DeleteKey(ShopManager::MoneyKey);
    s.Step();
    EXPECT_EQ(Look(1), AS_BUILT);
}

// A purchase called while the wallet is short (a stray call: no button is lit then) buys nothing.
TEST_F(CafeZones, APurchaseWithoutThePriceInTheWalletBuysNothing) {
    SetWallet(30);
    cafes.manager->PurchasedZone1();
    EXPECT_EQ(Wallet(), 30);
    EXPECT_EQ(cafes.manager->_buyZone1, 0);
    SetWallet(1999);
    cafes.manager->PurchasedZone2();
    EXPECT_EQ(Wallet(), 1999);
    EXPECT_FALSE(s.GetStore().HasKey("BuyZone2"));
}

TEST_F(CafeZones, TheBoughtLookIsBackAtTheNextStartBeforeTheFirstFrame) {
    struct Case {
        int32_t stored;
        bool bought;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        WorldServices services = WorldServices::Quiet();
        services.store = std::make_unique<MemoryStore>();
        services.store->SetInt("BuyZone1", c.stored);
        services.store->SetInt(ShopManager::MoneyKey, 500);
        GameScene restarted({LevelTemplate("L0", {})}, std::move(services));
        Cafes parts;
        AddCafeManager(restarted, parts);
        EXPECT_EQ(LookOf(*parts.zone1), c.bought ? BOUGHT : AS_BUILT) << "stored " << c.stored;
        restarted.Step(2);
        // Only a zone stored as exactly 0 is offered; any other value is neither bought nor offered.
        const ZoneLook expected = c.bought ? BOUGHT : (c.stored == 0 ? OFFERED : AS_BUILT);
        EXPECT_EQ(LookOf(*parts.zone1), expected) << "stored " << c.stored;
        EXPECT_EQ(LookOf(*parts.zone2), AS_BUILT);
    }
}

TEST_F(CafeZones, APurchaseOnTheStartScreenSurvivesItsEveryFrameReread) {
    ASSERT_EQ(s.gameManager->State, GameStatus::start);
    SetWallet(100);
    s.Step();
    cafes.manager->PurchasedZone1();
    s.Step(3); // the start state reads the zones back from the store every frame
    EXPECT_EQ(cafes.manager->_buyZone1, 1);
    EXPECT_EQ(Look(1), BOUGHT);
    EXPECT_EQ(Wallet(), 0);
}

TEST_F(CafeZones, PeopleAndCakeShowFrom0_3sFor4_5s) {
    OpenCafe(s, cafes, 1);
    OpenCafe(s, cafes, 2);
    cafes.manager->PeopleAndCakeZone1();
    cafes.manager->PeopleAndCakeZone2();
    s.StepSeconds(0.25, 0.05);
    EXPECT_EQ(Look(1), BOUGHT);
    s.StepSeconds(0.05, 0.05);
    EXPECT_EQ(Look(1), BOUGHT_WITH_PEOPLE);
    EXPECT_EQ(Look(2), BOUGHT_WITH_PEOPLE) << "both zones play at once";
    s.StepSeconds(4.45, 0.05);
    EXPECT_EQ(Look(1), BOUGHT_WITH_PEOPLE);
    s.StepSeconds(0.05, 0.05);
    EXPECT_EQ(Look(1), BOUGHT);
    EXPECT_EQ(Look(2), BOUGHT);
}

TEST_F(CafeZones, TheFirstOfTwoOverlappingScenesHidesThePeopleOfBoth) {
    OpenCafe(s, cafes, 1);
    cafes.manager->PeopleAndCakeZone1();
    s.StepSeconds(2.0, 0.05);
    cafes.manager->PeopleAndCakeZone1();
    s.StepSeconds(2.8, 0.05); // 4.8 s after the first start
    EXPECT_EQ(Look(1), BOUGHT);
    s.StepSeconds(2.0, 0.05); // the second one ends without showing them again
    EXPECT_EQ(Look(1), BOUGHT);
    EXPECT_EQ(cafes.manager->sequenceCount, 0);
}

TEST_F(CafeZones, AZoneTheSceneDoesNotHaveIsLeftAlone) {
    GameScene bare{{LevelTemplate("L0", {})}};
    ShopManager::SetMoney(bare.world, 5000);
    bare.Step(2); // the small scene's manager has no zones wired
    IdleArcadeManager& manager = *IdleArcadeManager::instance(bare.world);
    manager.PurchasedZone1();
    manager.PeopleAndCakeZone2();
    bare.Step();
    EXPECT_EQ(manager.sequenceCount, 0);
    EXPECT_EQ(ShopManager::Money(bare.world), 5000) << "nothing to buy, nothing paid";
    EXPECT_FALSE(bare.GetStore().HasKey("BuyZone1"));
}

} // namespace
