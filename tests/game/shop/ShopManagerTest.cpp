/*
 * Checks the shop's money, purchases and selections, and what they leave in the store. The wallet
 * is an integer there, read afresh on each call; a purchase lowers it and sets a flag keyed by
 * product name, while a selection writes one string per section. ShopManager reports outcomes
 * through events and log lines, and the fixture collects the events so that tests can compare
 * whole sequences. Store keys are spelled out as literals, so a change to a key's format in the
 * shop fails these tests.
 */
#include "tests/game/support/ShopFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

class ShopManagerTest : public ::testing::Test, public ShopScene {
protected:
    std::vector<std::string> bought, refused, selected;
    std::vector<int32_t> walletWrites;

    void SetUp() override {
        using ItemListener = CustomEventSystem::Callback<std::shared_ptr<ShopItem>>;
        shop->OnBuyProductEvent.AddListener(
            ItemListener::OfClosure([this](std::shared_ptr<ShopItem> i) { bought.push_back(i->Name); }));
        shop->DontHaveMoneyForBuyEvent.AddListener(
            ItemListener::OfClosure([this](std::shared_ptr<ShopItem> i) { refused.push_back(i->Name); }));
        shop->OnSelectNewShopItemEvent.AddListener(
            ItemListener::OfClosure([this](std::shared_ptr<ShopItem> i) { selected.push_back(i->Name); }));
        // This event is fetched by world, not from the shop object, so it also reports SetMoney
        // calls that never go through shop.
        ShopManager::OnMoneyValueChangeEvent(W()).AddListener(CustomEventSystem::Callback<int32_t>::OfClosure(
            [this](int32_t v) { walletWrites.push_back(v); }));
    }
};

// ---------------------------------------------------------------- the wallet

TEST_F(ShopManagerTest, TheWalletLivesInTheStoreUnderItsKey) {
    EXPECT_EQ(ShopManager::Money(W()), 0) << "missing reads 0";
    // Written straight into the store, past SetMoney, so no change event is raised: walletWrites
    // ends up with the -12 alone.
    GetStore().SetInt("000x-money-p-329104392909-exemple1", 77);
    EXPECT_EQ(ShopManager::Money(W()), 77) << "nothing is cached";
    ShopManager::SetMoney(W(), -12);
    EXPECT_EQ(GetStore().GetInt("000x-money-p-329104392909-exemple1"), -12) << "not bounded below";
    EXPECT_EQ(walletWrites, (std::vector<int32_t>{-12}));
}

TEST_F(ShopManagerTest, EveryWriteRaisesTheChangeEventOnceWithTheWrittenValue) {
    // The balance runs 400, then 425 with the 25 added, then 325 once Blue is paid at 100, then
    // 425 again.
    ShopManager::SetMoney(W(), 400);
    shop->AddMoney(25);
    shop->BuyProduct("Blue");
    ShopManager::SetMoney(W(), 425); // the same value again still counts as a write
    EXPECT_EQ(walletWrites, (std::vector<int32_t>{400, 425, 325, 425}));
}

TEST_F(ShopManagerTest, AddMoneyNotifiesItsListenersAfterTheWalletHasChanged) {
    std::vector<std::string> order;
    // Both listeners append to one list, which pins the order: the wallet event first, then
    // AddedMoney, whose listener already reads the new balance. A negative amount takes the same
    // path, 5 - 2 = 3.
    ShopManager::OnMoneyValueChangeEvent(W()).AddListener(CustomEventSystem::Callback<int32_t>::OfClosure(
        [&](int32_t v) { order.push_back("wallet " + std::to_string(v)); }));
    shop->AddedMoney.AddListener(CustomEventSystem::Callback<>::OfClosure(
        [&] { order.push_back("added, wallet reads " + std::to_string(ShopManager::Money(W()))); }));
    shop->AddMoney(5);
    shop->AddMoney(-2);
    EXPECT_EQ(order, (std::vector<std::string>{"wallet 5", "added, wallet reads 5", "wallet 3",
                                               "added, wallet reads 3"}));
}

TEST_F(ShopManagerTest, TheWalletWrapsAroundInsteadOfOverflowing) {
    ShopManager::SetMoney(W(), 2147483647);
    shop->AddMoney(1);
    // Written as a subtraction because 2147483648 does not fit in int32_t. C++ leaves signed
    // overflow undefined, so a plain int32_t addition would not guarantee this wrap.
    EXPECT_EQ(ShopManager::Money(W()), -2147483647 - 1);
}

// ---------------------------------------------------------------- buying

TEST_F(ShopManagerTest, BuyingWithExactlyThePriceLeavesNothing) {
    ShopManager::SetMoney(W(), 300);
    // The result is dropped: LogTexts also empties the log it returns, so the check at the end
    // sees just what the purchase wrote.
    LogTexts();
    shop->BuyProduct("Red");
    EXPECT_EQ(ShopManager::Money(W()), 0);
    EXPECT_EQ(GetStore().GetInt("save--key--product->Red"), 1);
    EXPECT_TRUE(red->isBuyed(GetStore()));
    EXPECT_FALSE(red->isSelected(GetStore())) << "buying does not select";
    EXPECT_EQ(bought, (std::vector<std::string>{"Red"}));
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Buy Red"}));
}

TEST_F(ShopManagerTest, BuyingWithOneLessChangesNothing) {
    ShopManager::SetMoney(W(), 299);
    // Setting up the 299 was itself a write; it is cleared to show that a refused purchase adds
    // none.
    walletWrites.clear();
    LogTexts();
    shop->BuyProduct("Red");
    EXPECT_EQ(ShopManager::Money(W()), 299);
    EXPECT_TRUE(walletWrites.empty());
    EXPECT_FALSE(GetStore().HasKey("save--key--product->Red"));
    EXPECT_TRUE(bought.empty());
    EXPECT_EQ(refused, (std::vector<std::string>{"Red"}));
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Don't have money Red"}));
}

TEST_F(ShopManagerTest, NamesAreMatchedExactlyAndUnknownOnesIgnored) {
    ShopManager::SetMoney(W(), 1000);
    walletWrites.clear();
    LogTexts();
    // The snapshot shows that no stray key gets written for an unmatched name. The refused event
    // stays silent as well: it is for a known product that the wallet cannot cover.
    const auto stored = GetStore().Entries();
    for (const char* name : {"red", "Red ", "Purple", ""}) {
        shop->BuyProduct(name);
        shop->SelectProduct(name);
    }
    EXPECT_EQ(ShopManager::Money(W()), 1000);
    EXPECT_TRUE(walletWrites.empty());
    EXPECT_TRUE(bought.empty() && refused.empty() && selected.empty());
    EXPECT_TRUE(LogTexts().empty());
    EXPECT_EQ(GetStore().Entries(), stored);
}

TEST_F(ShopManagerTest, BuyingTakesTheFirstProductOfTheNameAndDoesNotLookAtTheBoughtFlag) {
    // This second Red costs 10 but sits at the end, so it is not the one charged: 700 - 300 - 300
    // = 100. BuyProduct takes the price again for a bought product; on the shop page it is the
    // tile that turns such a tap into a selection.
    auto cheapRed = Product("Red", "color", "color", 10);
    shop->Products->push_back(cheapRed);
    ShopManager::SetMoney(W(), 700);
    shop->BuyProduct("Red");
    shop->BuyProduct("Red");
    EXPECT_EQ(ShopManager::Money(W()), 100) << "the first Red, at 300, twice";
    EXPECT_TRUE(cheapRed->isBuyed(GetStore())) << "products with one name share their bought flag";
}

// ---------------------------------------------------------------- selecting

TEST_F(ShopManagerTest, SelectingOneProductOfASectionDeselectsTheOther) {
    // Selecting writes name plus section under the section's key and so overwrites the old string.
    // Red stops matching without a write of its own.
    shop->SelectProduct("Red");
    shop->SelectProduct("Blue");
    EXPECT_TRUE(blue->isSelected(GetStore()));
    EXPECT_FALSE(red->isSelected(GetStore()));
    EXPECT_EQ(GetStore().GetString("selectedKey:color000x"), "Bluecolor");
    EXPECT_EQ(selected, (std::vector<std::string>{"Red", "Blue"}));
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Select Red", "Select Blue"}));
    // Other sections keep their own selection; nothing needed buying.
    shop->SelectProduct("Hat");
    EXPECT_TRUE(hat->isSelected(GetStore()));
    EXPECT_TRUE(blue->isSelected(GetStore()));
    EXPECT_FALSE(blue->isBuyed(GetStore()));
}

TEST_F(ShopManagerTest, ProductsOfTheSectionAnyShareOneSelectionToo) {
    // Product takes name, tag, section and price. Section keys keep their letter case, so "any"
    // and "ANY" hold one selection each.
    auto a = Product("A", "misc", "any", 0);
    auto b = Product("B", "misc", "ANY", 0);
    *shop->Products = {a, b};
    shop->SelectProduct("A");
    EXPECT_EQ(GetStore().GetString("selectedKey:any000x"), "Aany");
    shop->SelectProduct("B");
    EXPECT_EQ(GetStore().GetString("selectedKey:ANY000x"), "BANY");
    EXPECT_TRUE(a->isSelected(GetStore())) << "a different section key";
    EXPECT_TRUE(b->isSelected(GetStore()));
}

TEST_F(ShopManagerTest, GetSelectedItemLooksOnlyAtNamedSections) {
    EXPECT_EQ(shop->GetSelectedItem("color"), nullptr) << "nothing selected yet";
    auto loose = Product("Loose", "misc", "any", 0);
    shop->Products->push_back(loose);
    // Loose does become selected in the store, yet asking for "any" gives null. Callers have to
    // expect null here, for an unknown section and for one with nothing selected.
    shop->SelectProduct("Loose");
    shop->SelectProduct("Red");
    EXPECT_EQ(shop->GetSelectedItem("any"), nullptr);
    EXPECT_EQ(shop->GetSelectedItem(""), nullptr);
    EXPECT_EQ(shop->GetSelectedItem("color"), red);
    EXPECT_EQ(shop->GetSelectedItem("Color"), nullptr) << "sections compare exactly";
    EXPECT_EQ(shop->GetSelectedItem("hats"), nullptr);
}

TEST_F(ShopManagerTest, GetProductsWithFilter) {
    auto anyTagged = Product("Plain", "Any", "any", 0);
    shop->Products->push_back(anyTagged);
    // Comparing the shared pointers shows that this is the very list the shop uses, so changing
    // the result would change the catalogue. A real tag gives a new list instead.
    EXPECT_EQ(shop->GetProductsWithFilter("any"), shop->Products) << "the catalogue itself";
    EXPECT_EQ(shop->GetProductsWithFilter(""), shop->Products);
    EXPECT_EQ(shop->GetProductsWithFilter(std::nullopt), shop->Products);

    std::shared_ptr<ShopItemList> colors = shop->GetProductsWithFilter("COLOR");
    EXPECT_NE(colors, shop->Products);
    EXPECT_EQ(*colors, (ShopItemList{red, blue})) << "tags compare in any letter case, catalogue order";
    // The word "any" in other letters is a tag like any other.
    EXPECT_EQ(*shop->GetProductsWithFilter("ANY"), (ShopItemList{anyTagged}));
    // No match gives an empty list, not null.
    EXPECT_TRUE(shop->GetProductsWithFilter("shoes")->empty());
}

TEST(ShopItemTest, KeysAndFlagsInTheStore) {
    MemoryStore store;
    ShopItem item;
    item.Name = "Red";
    EXPECT_EQ(item.Section, "any");
    EXPECT_EQ(item.Price, 0);
    item.Section = "color";
    EXPECT_EQ(item.SectionKey(), "selectedKey:color000x");
    EXPECT_FALSE(item.isBuyed(store));
    EXPECT_FALSE(item.isSelected(store));
    store.SetInt("save--key--product->Red", 7);
    EXPECT_TRUE(item.isBuyed(store)) << "any integer but 0";
    // Clearing the flag writes 0 and leaves the key in place; were the key removed, the read below
    // would give -1.
    item.SetIsBuyed(store, false);
    EXPECT_EQ(store.GetInt("save--key--product->Red", -1), 0);
    item.SetIsBuyed(store, true);
    EXPECT_EQ(store.GetInt("save--key--product->Red"), 1);
    item.SetIsSelected(store);
    EXPECT_EQ(store.GetString("selectedKey:color000x"), "Redcolor");
    store.SetString("selectedKey:color000x", "Red");
    EXPECT_FALSE(item.isSelected(store)) << "the name alone is not the selection";
}

// ---------------------------------------------------------------- one per world

TEST_F(ShopManagerTest, ASecondShopManagerDestroysItsOwnObject) {
    GameObject* second = nullptr;
    W().Instantiate(ObjectTemplate("Shop2", [&](World& w) -> GameObject& {
        second = &w.CreateObject("ShopManager2");
        second->AddComponent<ShopManager>();
        w.CreateObject("Child", &second->GetTransform());
        return *second;
    }));
    // The Ref reads false once its object is gone, which the raw pointer second cannot show.
    Ref<GameObject> copy(second);
    s.Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(ShopManager::instance(W()), shop);
    // The first one still logs once per outcome.
    LogTexts();
    shop->SelectProduct("Red");
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Select Red"}));

    // Once the first is gone, a new one takes its place.
    W().Destroy(&shop->GetGameObject());
    s.Step();
    ShopManager* third = nullptr;
    W().Instantiate(ObjectTemplate("Shop3", [&](World& w) -> GameObject& {
        GameObject& o = w.CreateObject("ShopManager3");
        third = &o.AddComponent<ShopManager>();
        return o;
    }));
    s.Step();
    EXPECT_EQ(ShopManager::instance(W()), third);
}

} // namespace
