/*
 * Builds a shop that tests can drive through the user interface. Constructing ShopScene brings up
 * the small scene, the manager and the canvas; a test then calls Page() for a section, Open() to
 * start it and place its tiles, and Tap() to click one. WalletLabel() and Skin() add the label and
 * the mesh for tests that need them. The raw pointers refer to objects of the world held by `s`,
 * while the products are shared with the manager's catalogue.
 */
#pragma once
// A shop in the small scene: a ShopManager with a small catalogue, a screen canvas with a shop
// page whose tiles are laid out in a row, the wallet label, and the player's mesh for the skin.
#include "game/shop/DemoPlayer.h"
#include "game/shop/MoneyView.h"
#include "game/shop/ProductView.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "tests/game/support/GameFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace fixture {

// The name also feeds the icon and the material, so products can be told apart by their look:
// "Red" gets "icon-Red" and "skin-Red".
inline std::shared_ptr<ShopItem> Product(std::string name, std::string tag, std::string section,
                                         int32_t price) {
    auto item = std::make_shared<ShopItem>();
    item->Name = std::move(name);
    item->ProductTag = std::move(tag);
    item->Section = std::move(section);
    item->Price = price;
    item->Icon = "icon-" + item->Name;
    item->MyMaterial = Material{"skin-" + item->Name};
    return item;
}

// Two clearly different colours, so a test can read from a tile's background which state it shows.
inline const Vec4 NORMAL_COLOR{1, 1, 1, 1};
inline const Vec4 SELECTED_COLOR{0, 1, 0, 1};

// One tile: background image and button on the root; the price part (with the price label), the
// bought part, the cover and the icon as children.
inline ObjectTemplate TileTemplate() {
    // The function captures nothing, so the template stays usable after TileTemplate() has
    // returned.
    return ObjectTemplate("Tile", [](World& w) -> GameObject& {
        GameObject& tile = w.CreateObject("Tile");
        tile.AddComponent<RectTransform>().sizeDelta = {200, 200};
        Image& background = tile.AddComponent<Image>();
        Button& button = tile.AddComponent<Button>();
        ProductView& view = tile.AddComponent<ProductView>();
        auto child = [&](const std::string& name, Transform& parent) -> GameObject& {
            GameObject& o = w.CreateObject(name, &parent);
            o.AddComponent<RectTransform>().sizeDelta = {180, 180};
            return o;
        };
        GameObject& price = child("PricePart", tile.GetTransform());
        GameObject& label = child("Price", price.GetTransform());
        GameObject& bought = child("BoughtPart", tile.GetTransform());
        GameObject& icon = child("Icon", tile.GetTransform());
        GameObject& cover = child("Cover", tile.GetTransform());
        view.BuyButton = &button;
        view._backgroundImage = &background;
        view._moneyText = &label.AddComponent<Text>();
        view._iconImage = &icon.AddComponent<Image>();
        view._normalBackgroundColor = NORMAL_COLOR;
        view._selectedBackgroundColor = SELECTED_COLOR;
        // The field names differ from the parts' names: the price part is `_noMoneyContainer`, the
        // bought part `_normalContainer`.
        view._noMoneyContainer = &price;
        view._normalContainer = &bought;
        view._frontImageContainer = &cover;
        cover.AddComponent<Image>();
        return tile;
    });
}

class ShopScene {
public:
    GameScene s{{LevelTemplate("L0", {})}};
    ShopManager* shop = nullptr;
    // Two products share a section and the third has its own, so a test can tell a page's products
    // from the rest.
    std::shared_ptr<ShopItem> red = Product("Red", "color", "color", 300);
    std::shared_ptr<ShopItem> blue = Product("Blue", "color", "color", 100);
    std::shared_ptr<ShopItem> hat = Product("Hat", "hats", "hats", 50);
    GameObject* canvas = nullptr;
    Text* walletLabel = nullptr;
    MeshRenderer* playerMesh = nullptr;

    ShopScene() {
        // Drops what was logged while the small scene came up, so LogTexts() starts with the
        // shop's own lines.
        s.world.GetLog().TakeLines();
        // The catalogue is filled while the object is being built, so Instantiate() hands back a
        // manager that already has its products.
        s.world.Instantiate(ObjectTemplate("Shop", [this](World& w) -> GameObject& {
            GameObject& o = w.CreateObject("ShopManager");
            shop = &o.AddComponent<ShopManager>();
            *shop->Products = {red, blue, hat};
            return o;
        }));
        canvas = &s.world.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        s.world.AwakePending();
    }

    World& W() { return s.world; }
    Store& GetStore() { return s.world.GetStore(); }

    // A shop page for a section; its tiles are built when it starts (at the next frame).
    ShopView& Page(const std::string& section) {
        GameObject& page = s.world.CreateObject("Page-" + section, &canvas->GetTransform());
        page.AddComponent<RectTransform>().sizeDelta = {1080, 1920};
        GameObject& content = s.world.CreateObject("Content", &page.GetTransform());
        content.AddComponent<RectTransform>().sizeDelta = {1000, 400};
        ShopView& view = page.AddComponent<ShopView>();
        view.Section = section;
        view.parent = &content.GetTransform();
        view.productPrefub = TileTemplate();
        // Comes after the section, the parent and the tile template are set, so the view awakes
        // fully wired.
        s.world.AwakePending();
        return view;
    }

    // Starts the page and lays its tiles out in a row, as the page's layout would.
    void Open(ShopView& view) {
        // The tiles do not exist before this frame; without it the loop below would have nothing
        // to place.
        s.Step();
        float x = -400;
        for (const Ref<ProductView>& tile : view.ProductViews()) {
            tile->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({x, 0});
            // Tiles are 200 wide, so a step of 250 leaves gaps of 50 and no tile covers its
            // neighbour: x runs -400, -150, 100.
            x += 250;
        }
        s.Step();
    }

    // Call it once per scene: the view is looked up by name at the end, and a second call would
    // also replace `walletLabel`.
    MoneyView& WalletLabel() {
        GameObject& o = s.world.CreateObject("Wallet", &canvas->GetTransform());
        o.AddComponent<RectTransform>();
        walletLabel = &o.AddComponent<Text>();
        s.world.Instantiate(ObjectTemplate("WalletView", [this](World& w) -> GameObject& {
            GameObject& holder = w.CreateObject("WalletView");
            holder.AddComponent<MoneyView>().text_UI = walletLabel;
            return holder;
        }));
        return *s.world.Find("WalletView")->GetComponent<MoneyView>();
    }

    // The player's mesh: its own material, a skin slot and one more slot.
    DemoPlayer& Skin() {
        playerMesh = &s.body->AddComponent<MeshRenderer>();
        playerMesh->mesh = "character";
        playerMesh->materials = {Material{"body"}, Material{"default-skin"}, Material{"extra"}};
        DemoPlayer& demo = s.body->AddComponent<DemoPlayer>();
        demo.meshRenderer = playerMesh;
        s.world.AwakePending();
        return demo;
    }

    // `at` throws on an index past the last tile, so a page with too few tiles fails the test
    // instead of reading out of range.
    ProductView& Tile(ShopView& view, size_t i) { return *view.ProductViews().at(i); }
    // Clicks through the UI system rather than calling the button's handler, so the tile should
    // have been placed by Open() first.
    bool Tap(ProductView& tile) { return s.world.Ui().Click(*tile.BuyButton).Clicked(); }

    // Takes the lines out of the log, so a second call returns just what was logged since the
    // first.
    std::vector<std::string> LogTexts() {
        std::vector<std::string> out;
        for (const LogLine& line : s.world.GetLog().TakeLines())
            out.push_back(line.text);
        return out;
    }
};

} // namespace fixture
