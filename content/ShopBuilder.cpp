/*
 * Sets up the skin shop: the stock that is sold and the screen that shows it. BuildShopManager
 * gives the manager its products from SkinCatalogue. BuildShopScreen hands the shop view a tile
 * template and a container, and the ShopGridLayout on that same container places, names and
 * colours the tiles once they appear there. The start screen must be built first, because the shop
 * screen is created as its child. Both builders leave a pointer to their result in parts.
 */
#include "content/ShopBuilder.h"

#include "content/Looks.h"
#include "content/MainScene.h"
#include "content/RunnerFigure.h"
#include "content/ScreenBuilder.h"
#include "content/ShopGridLayout.h"
#include "content/ShopTileMark.h"
#include "game/shop/ProductView.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopView.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/model/SpriteNames.h"

namespace content {

using platform::GameObject;
using platform::ObjectTemplate;
using platform::Vec2;
using platform::Vec4;
using platform::World;

namespace {

const Vec2 CENTRE{0.5f, 0.5f};
// Written into each product as tag and section and into the view as its section, so the two sides
// stay equal through this one constant.
constexpr const char* SKIN_SECTION = "color";
const Vec4 TILE_NORMAL{1.0f, 1.0f, 1.0f, 0.95f};
const Vec4 TILE_SELECTED{0.55f, 0.95f, 0.62f, 1.0f};

struct Skin {
    const char* name;
    int32_t price;
    Vec4 color;
};

// Products are made in this order. A name also ends up in the paint's name and, through
// ShopGridLayout, in the tile's object name, so two skins with one name would give tiles that
// cannot be told apart by name.
constexpr Skin SKINS[] = {
    {"Sunny", 0, {1.0f, 0.8f, 0.22f, 1.0f}},     {"Mint", 100, {0.45f, 0.9f, 0.72f, 1.0f}},
    {"Berry", 150, {0.86f, 0.25f, 0.55f, 1.0f}}, {"Ocean", 250, {0.2f, 0.55f, 0.95f, 1.0f}},
    {"Lemon", 400, {0.98f, 0.95f, 0.4f, 1.0f}},  {"Grape", 600, {0.56f, 0.36f, 0.86f, 1.0f}},
    {"Coral", 800, {1.0f, 0.5f, 0.42f, 1.0f}},   {"Cocoa", 1200, {0.52f, 0.33f, 0.22f, 1.0f}},
    {"Royal", 2500, {1.0f, 0.84f, 0.3f, 1.0f}},
};

// Builds no tile itself: the template carries a function that makes one complete tile per call.
// The function captures nothing, and the parts it wires into the view are made in the same call,
// so tiles share no objects.
ObjectTemplate TileTemplate() {
    return ObjectTemplate("Tile", [](World& w) -> GameObject& {
        GameObject& tile = w.CreateObject("Tile");
        tile.AddComponent<platform::RectTransform>().sizeDelta = {300.0f, 370.0f};
        platform::Image& background = AddImage(tile, render::sprite::ROUNDED, TILE_NORMAL, true);
        platform::Button& button = tile.AddComponent<platform::Button>();
        game::ProductView& view = tile.AddComponent<game::ProductView>();

        // The icon is the disc behind the runner wearing the skin.
        GameObject& icon = UiRect(w, "Icon", tile, CENTRE, {0.0f, 50.0f}, {210.0f, 210.0f});
        // Has the same place and size as BoughtPart, so the two pills would overlap if both were
        // active.
        GameObject& pricePart = UiRect(w, "PricePart", tile, CENTRE, {0.0f, -125.0f}, {240.0f, 74.0f});
        AddImage(pricePart, render::sprite::PILL, colors::GOLD);
        platform::Text& price = AddLabel(w, pricePart, "Price", "0", {240.0f, 74.0f}, 48.0f, colors::INK);
        GameObject& boughtPart = UiRect(w, "BoughtPart", tile, CENTRE, {0.0f, -125.0f}, {240.0f, 74.0f});
        ShopTileMark& mark = tile.AddComponent<ShopTileMark>();
        // The green lasts until ShopTileMark's first update with a product, which repaints the
        // pill.
        mark.pill = &AddImage(boughtPart, render::sprite::PILL, colors::MONEY_GREEN);
        mark.label = &AddLabel(w, boughtPart, "Owned", ShopTileMark::OWNED_TEXT, {240.0f, 74.0f}, 40.0f);
        GameObject& cover = w.CreateObject("Cover", &tile.GetTransform());
        Stretch(cover);
        // At 0.45 alpha the cover darkens the tile but leaves it readable.
        AddImage(cover, render::sprite::ROUNDED, {0.1f, 0.08f, 0.18f, 0.45f});

        view.BuyButton = &button;
        view._backgroundImage = &background;
        view._moneyText = &price;
        // White is a start value: ShopGridLayout mixes the skin into it, so Sunny's green of 0.8
        // becomes 0.8 * 0.3 + 0.7 = 0.94.
        view._iconImage = &AddImage(icon, render::sprite::CIRCLE, colors::WHITE);
        RunnerFigure::Build(w, icon, 196.0f);
        view._normalBackgroundColor = TILE_NORMAL;
        view._selectedBackgroundColor = TILE_SELECTED;
        view._noMoneyContainer = &pricePart;
        view._normalContainer = &boughtPart;
        view._frontImageContainer = &cover;
        return tile;
    });
}

} // namespace

// Each call makes new items, so two catalogues share none.
std::vector<std::shared_ptr<game::ShopItem>> SkinCatalogue() {
    std::vector<std::shared_ptr<game::ShopItem>> items;
    for (const Skin& skin : SKINS) {
        auto item = std::make_shared<game::ShopItem>();
        item->Name = skin.name;
        item->ProductTag = SKIN_SECTION;
        item->Section = SKIN_SECTION;
        item->Price = skin.price;
        item->Icon = std::string(render::sprite::CIRCLE);
        item->MyMaterial = Paint(std::string("skin ") + skin.name, skin.color);
        items.push_back(std::move(item));
    }
    return items;
}

void BuildShopManager(SceneParts& parts) {
    GameObject& holder = parts.world.CreateObject("ShopManager");
    game::ShopManager& shop = holder.AddComponent<game::ShopManager>();
    *shop.Products = SkinCatalogue();
    parts.shop = &shop;
}

void BuildShopScreen(SceneParts& parts) {
    World& w = parts.world;
    GameObject& screen = w.CreateObject("ShopScreen", &parts.startScreen->GetTransform());
    Stretch(screen);
    // Catches every press: the start screen's controls behind it are out of reach while it is open.
    AddImage(screen, render::sprite::SQUARE, {0.2f, 0.14f, 0.34f, 1.0f}, true);
    // Under the HUD row's wallet, over the grid.
    GameObject& title = UiRect(w, "ShopTitle", screen, {0.5f, 1.0f}, {0.0f, -265.0f}, {900.0f, 140.0f});
    platform::Text& text = title.AddComponent<platform::Text>();
    text.text = "SKINS";
    text.fontSize = 104.0f;

    // The wallet where the start and play screens show it, so that the copies cover each other.
    WalletCounter(w, "ShopWallet", screen);

    // The page leaves a margin of 20 around the content. Three columns of 330 take 990 of its 1000
    // width, and nine skins make three rows of 400, exactly its 1200 height; a tenth skin would
    // need a fourth row and overflow.
    GameObject& page = UiRect(w, "ShopPage", screen, CENTRE, {0.0f, -15.0f}, {1040.0f, 1240.0f});
    GameObject& content = UiRect(w, "ShopContent", page, CENTRE, Vec2(0.0f), {1000.0f, 1200.0f});
    // The layout treats each child of this object as a tile, so nothing else belongs under it.
    content.AddComponent<ShopGridLayout>();
    game::ShopView& view = page.AddComponent<game::ShopView>();
    view.Section = SKIN_SECTION;
    view.parent = &content.GetTransform();
    view.productPrefub = TileTemplate();

    // No click action is added here; the control is known by its name.
    GameObject& close =
        UiRect(w, controls::SHOP_CLOSE, screen, {0.5f, 0.0f}, {0.0f, 200.0f}, {380.0f, 120.0f});
    AddImage(close, render::sprite::PILL, colors::ACCENT, true);
    close.AddComponent<platform::Button>();
    AddLabel(w, close, "ShopCloseLabel", "BACK", {380.0f, 120.0f}, 54.0f);

    // Closed only after the whole tree is built, so the shop starts hidden.
    screen.SetActive(false);
    parts.shopScreen = &screen;
}

} // namespace content
