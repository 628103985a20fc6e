/*
 * Checks the shop page: its tiles, the taps on them, the wallet label and the player's skin. A
 * page makes one tile per catalogue product whose tag matches its section and draws it from the
 * wallet and the store. A tap asks the shop to buy or, once bought, to select, and then the page's
 * tiles are redrawn; a selection in "color" also changes the player's materials. Tiles do not
 * follow plain wallet writes, so a test that sets money after opening a page needs something to
 * redraw them.
 */
#include "tests/game/support/ShopFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace fixture;

namespace {

class ShopScreenTest : public ::testing::Test, public ShopScene {
protected:
    // A tile's state as four flags, so that a test compares it in one go and gtest can print both
    // sides when they differ.
    struct Look {
        bool pricePart, boughtPart, cover, selected;
        friend bool operator==(const Look&, const Look&) = default;
        friend std::ostream& operator<<(std::ostream& os, const Look& l) {
            return os << "{price " << l.pricePart << ", bought " << l.boughtPart << ", cover " << l.cover
                      << ", selected " << l.selected << "}";
        }
    };
    // _noMoneyContainer is the price part and is active on tiles the wallet can pay for as well;
    // it is the cover that marks one it cannot.
    static Look LookOf(const ProductView& tile) {
        return {tile._noMoneyContainer->ActiveSelf(), tile._normalContainer->ActiveSelf(),
                tile._frontImageContainer->ActiveSelf(), tile._backgroundImage->color == SELECTED_COLOR};
    }
    static constexpr Look NOT_AFFORDABLE{true, false, true, false};
    static constexpr Look AFFORDABLE{true, false, false, false};
    static constexpr Look BOUGHT{false, true, false, false};
    static constexpr Look SELECTED{false, true, false, true};
};

// ---------------------------------------------------------------- the tiles

TEST_F(ShopScreenTest, BuildsOneTilePerProductOfItsSectionOnceItStarts) {
    ShopView& view = Page("color");
    EXPECT_FALSE(view.IsGenerated());
    view.UpdateProducts(); // nothing to redraw yet
    Open(view);
    ASSERT_TRUE(view.IsGenerated());
    ASSERT_EQ(view.ProductViews().size(), 2u);
    EXPECT_EQ(Tile(view, 0).Item(), red) << "catalogue order";
    EXPECT_EQ(Tile(view, 1).Item(), blue);
    for (const Ref<ProductView>& tile : view.ProductViews()) {
        EXPECT_EQ(tile->GetTransform().Parent(), view.parent.Get());
        EXPECT_EQ(tile->GetTransform().LocalScale(), Vec3(1.0f)) << "the template's local placement";
    }
    EXPECT_EQ(Tile(view, 0)._moneyText->text, "300");
    EXPECT_EQ(Tile(view, 0)._iconImage->sprite, "icon-Red");
    // Built once: starting again or more products later adds nothing.
    shop->Products->push_back(Product("Green", "color", "color", 1));
    s.Step(3);
    EXPECT_EQ(view.ProductViews().size(), 2u);
}

// The tiles are made with the page; starting it draws them as a tile made then would be, unless
// the catalogue changed meanwhile, when the page makes its own.
TEST_F(ShopScreenTest, TilesMadeAheadShowTheWalletAndStoreAsTheyAreWhenThePageStarts) {
    ShopView& view = Page("color");
    // Both writes come after Page has made its tiles, so Open has to draw them from the current
    // values: Red at 300 with 300 in hand, Blue bought. Two children show that the tiles were
    // reused, not added to.
    ShopManager::SetMoney(W(), 300);
    GetStore().SetInt("save--key--product->Blue", 1);
    Open(view);
    EXPECT_EQ(LookOf(Tile(view, 0)), AFFORDABLE);
    EXPECT_EQ(LookOf(Tile(view, 1)), BOUGHT);
    EXPECT_EQ(view.parent->Children().size(), 2u);
}

TEST_F(ShopScreenTest, ACatalogueChangedBeforeThePageStartsGetsTilesOfItsOwn) {
    ShopView& view = Page("color");
    *shop->Products = {blue, hat, red, Product("Green", "color", "color", 1)};
    Open(view);
    ASSERT_EQ(view.ProductViews().size(), 3u);
    EXPECT_EQ(Tile(view, 0).Item(), blue);
    EXPECT_EQ(Tile(view, 1).Item(), red);
    EXPECT_EQ(Tile(view, 2).Item()->Name, "Green");
    EXPECT_EQ(view.parent->Children().size(), 3u) << "the tiles made ahead are gone";
}

TEST_F(ShopScreenTest, TheSectionMatchesTagsExactly) {
    // "Color" finds nothing among products tagged "color", although GetProductsWithFilter ignores
    // letter case. A page without tiles still counts as generated.
    ShopView& view = Page("Color");
    Open(view);
    EXPECT_TRUE(view.ProductViews().empty());
    EXPECT_TRUE(view.IsGenerated());
}

TEST_F(ShopScreenTest, ATileShowsWhetherTheWalletCanPay) {
    ShopManager::SetMoney(W(), 299);
    ShopView& view = Page("color");
    Open(view);
    EXPECT_EQ(LookOf(Tile(view, 0)), NOT_AFFORDABLE) << "300 with 299";
    EXPECT_EQ(LookOf(Tile(view, 1)), AFFORDABLE);
    ShopManager::SetMoney(W(), 300);
    // SetMoney leaves the tile as it was drawn; UpdateView makes it read the wallet again.
    Tile(view, 0).UpdateView();
    EXPECT_EQ(LookOf(Tile(view, 0)), AFFORDABLE) << "300 with 300";
}

TEST_F(ShopScreenTest, ATileReadsBoughtAndSelectedFromTheStore) {
    GetStore().SetInt("save--key--product->Red", 1);
    GetStore().SetString("selectedKey:color000x", "Redcolor");
    ShopView& view = Page("color");
    Open(view);
    EXPECT_EQ(LookOf(Tile(view, 0)), SELECTED);
    EXPECT_EQ(Tile(view, 0)._moneyText->text, "300") << "the price stays written";
    EXPECT_EQ(LookOf(Tile(view, 1)), NOT_AFFORDABLE);
}

// ---------------------------------------------------------------- taps

TEST_F(ShopScreenTest, TheFirstTapBuysTheSecondSelectsAndTheThirdOnlyRedraws) {
    // 150 pays for Blue at 100 and leaves 50. Buying and selecting take separate taps, and a tap
    // on the selected tile writes nothing, which the store snapshot further down confirms.
    ShopManager::SetMoney(W(), 150);
    ShopView& view = Page("color");
    Open(view);
    ProductView& blueTile = Tile(view, 1);
    LogTexts();

    ASSERT_TRUE(Tap(blueTile));
    EXPECT_EQ(ShopManager::Money(W()), 50);
    EXPECT_EQ(LookOf(blueTile), BOUGHT) << "bought, not yet selected";
    EXPECT_EQ(LookOf(Tile(view, 0)), NOT_AFFORDABLE) << "every tile is redrawn";
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Buy Blue"}));

    ASSERT_TRUE(Tap(blueTile));
    EXPECT_EQ(LookOf(blueTile), SELECTED);
    EXPECT_EQ(ShopManager::Money(W()), 50);
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Select Blue"}));

    const auto entries = GetStore().Entries();
    ASSERT_TRUE(Tap(blueTile));
    EXPECT_EQ(LookOf(blueTile), SELECTED);
    EXPECT_EQ(GetStore().Entries(), entries);
    EXPECT_TRUE(LogTexts().empty());
}

TEST_F(ShopScreenTest, ATapThatCannotPayLeavesTheTileAsItWas) {
    ShopManager::SetMoney(W(), 299);
    ShopView& view = Page("color");
    Open(view);
    LogTexts();
    // The covered tile still takes the tap: the refusal comes from the shop, one short of 300, and
    // is logged.
    ASSERT_TRUE(Tap(Tile(view, 0)));
    EXPECT_EQ(ShopManager::Money(W()), 299);
    EXPECT_EQ(LookOf(Tile(view, 0)), NOT_AFFORDABLE);
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Don't have money Red"}));
}

TEST_F(ShopScreenTest, SelectingATileReturnsThePreviousOneToTheNormalColour) {
    // Both are bought up front, so that a single tap on Blue selects it instead of buying it.
    for (const char* name : {"Red", "Blue"})
        GetStore().SetInt(std::string("save--key--product->") + name, 1);
    GetStore().SetString("selectedKey:color000x", "Redcolor");
    ShopView& view = Page("color");
    Open(view);
    ASSERT_TRUE(Tap(Tile(view, 1)));
    EXPECT_EQ(LookOf(Tile(view, 1)), SELECTED);
    EXPECT_EQ(LookOf(Tile(view, 0)), BOUGHT);
    EXPECT_EQ(Tile(view, 0)._backgroundImage->color, NORMAL_COLOR);
}

TEST_F(ShopScreenTest, TilesGoStaleUntilTheNextTapOrAnAdditionThroughTheShop) {
    ShopManager::SetMoney(W(), 0);
    ShopView& view = Page("color");
    Open(view);
    ASSERT_EQ(LookOf(Tile(view, 1)), NOT_AFFORDABLE);
    // Coins, sell gates and cafés write the wallet directly: the tiles do not follow.
    ShopManager::SetMoney(W(), 1000);
    s.Step(5);
    EXPECT_EQ(LookOf(Tile(view, 1)), NOT_AFFORDABLE);
    // Enabling the page again does not redraw either.
    view.SetEnabled(false);
    view.SetEnabled(true);
    EXPECT_EQ(LookOf(Tile(view, 1)), NOT_AFFORDABLE);
    // A tap on any tile of the view redraws them all (the tapped one is bought here).
    ASSERT_TRUE(Tap(Tile(view, 0)));
    EXPECT_EQ(LookOf(Tile(view, 0)), BOUGHT);
    EXPECT_EQ(LookOf(Tile(view, 1)), AFFORDABLE);

    ShopManager::SetMoney(W(), 0);
    // Even an amount of 0 sets off the redraw, which now finds the empty wallet.
    shop->AddMoney(0); // money added through the shop redraws an enabled view
    EXPECT_EQ(LookOf(Tile(view, 1)), NOT_AFFORDABLE);
    view.SetEnabled(false);
    shop->AddMoney(500);
    EXPECT_EQ(LookOf(Tile(view, 1)), NOT_AFFORDABLE) << "a disabled view does not listen";
}

// SetData must reject null before it keeps the item or hooks up the button: after the throw the
// tile has neither a product nor a click listener. The message is compared character for
// character.
TEST_F(ShopScreenTest, BindingATileToNoProductFailsAndLeavesItUnbound) {
    GameObject& tile = W().Instantiate(TileTemplate());
    ProductView& view = *tile.GetComponent<ProductView>();
    try {
        view.SetData(nullptr, CustomEventSystem::Callback<>::OfClosure([] {}));
        FAIL() << "no failure";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "ShopItem является null");
    }
    EXPECT_EQ(view.Item(), nullptr);
    EXPECT_EQ(view.BuyButton->ClickListenerCount(), 0u);
}

TEST_F(ShopScreenTest, AnEmptyCatalogueEntryIsSkippedWithAWarning) {
    // The null goes in at the front and before the page is made, so the tiles for Red and Blue
    // show that the page carries on past it.
    shop->Products->insert(shop->Products->begin(), nullptr);
    ShopView& view = Page("color");
    Open(view);
    EXPECT_EQ(view.ProductViews().size(), 2u);
    EXPECT_TRUE(W().GetLog().HasWarnings());
}

// ---------------------------------------------------------------- the wallet label

TEST_F(ShopScreenTest, TheWalletLabelFollowsEveryWriteWithAPulse) {
    ShopManager::SetMoney(W(), 42);
    // The label is made after the 42 was written, so it has to read the wallet itself instead of
    // waiting for an event.
    WalletLabel();
    EXPECT_EQ(walletLabel->text, "42");
    Transform& t = walletLabel->GetTransform();

    ShopManager::SetMoney(W(), 7);
    EXPECT_EQ(walletLabel->text, "7");
    // The pulse grows to 1.2 in 0.1 s and shrinks back in about as long: at 0.16 s it is between
    // the two sizes, at 0.22 s it is back at 1.
    s.StepSeconds(0.1, 0.01);
    EXPECT_NEAR(t.LocalScale().x, 1.2f, 1e-5f);
    s.StepSeconds(0.06, 0.01);
    EXPECT_LT(t.LocalScale().x, 1.2f) << "on the way back";
    EXPECT_GT(t.LocalScale().x, 1.0f);
    s.StepSeconds(0.06, 0.01);
    EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-6f);

    // No frame is stepped from here on: the text changes within the wallet write itself, while the
    // scale needs frames to move.
    shop->AddMoney(3);
    EXPECT_EQ(walletLabel->text, "10");
    ShopManager::SetMoney(W(), 200);
    shop->BuyProduct("Blue");
    EXPECT_EQ(walletLabel->text, "100");
    ShopManager::SetMoney(W(), -5);
    EXPECT_EQ(walletLabel->text, "-5");
}

// ---------------------------------------------------------------- the skin

TEST_F(ShopScreenTest, TheSelectedColourIsTheSkinFromTheStart) {
    // The selection is stored before the skin is set up and no event announces it, so the skin has
    // to look it up at the start. The mesh goes from three materials to two.
    GetStore().SetString("selectedKey:color000x", "Bluecolor");
    Skin();
    s.Step();
    EXPECT_EQ(std::vector<Material>(playerMesh->materials.begin(), playerMesh->materials.end()),
              (std::vector<Material>{Material{"body"}, Material{"skin-Blue"}}))
        << "exactly two slots: the body's own, then the skin";
}

TEST_F(ShopScreenTest, WithoutASelectionTheMeshKeepsItsMaterials) {
    Skin();
    s.Step();
    EXPECT_EQ(playerMesh->materials.size(), 3u);
    EXPECT_EQ(playerMesh->materials[1], Material{"default-skin"});
}

TEST_F(ShopScreenTest, SelectingAColourProductDressesThePlayerOtherSectionsDoNot) {
    Skin();
    s.Step();
    shop->SelectProduct("Hat");
    EXPECT_EQ(playerMesh->materials.size(), 3u) << "another section";
    shop->SelectProduct("Red");
    EXPECT_EQ(std::vector<Material>(playerMesh->materials.begin(), playerMesh->materials.end()),
              (std::vector<Material>{Material{"body"}, Material{"skin-Red"}}));

    // Tagged "color" but in section "Color": its selection goes under another key, and Red's skin
    // stays on.
    auto odd = Product("Odd", "color", "Color", 0);
    shop->Products->push_back(odd);
    shop->SelectProduct("Odd");
    EXPECT_EQ(playerMesh->materials[1], Material{"skin-Red"}) << "the section compares exactly";
}

TEST_F(ShopScreenTest, ATapOnABoughtColourTileDressesThePlayer) {
    // With the flag already set, the first tap selects, and that selection has to reach both the
    // mesh and the tile.
    GetStore().SetInt("save--key--product->Blue", 1);
    Skin();
    ShopView& view = Page("color");
    Open(view);
    ASSERT_TRUE(Tap(Tile(view, 1)));
    EXPECT_EQ(std::vector<Material>(playerMesh->materials.begin(), playerMesh->materials.end()),
              (std::vector<Material>{Material{"body"}, Material{"skin-Blue"}}));
    EXPECT_EQ(LookOf(Tile(view, 1)), SELECTED);
}

} // namespace
