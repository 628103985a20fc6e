/*
 * Ties a shop tile to one product and draws it from the store. SetData keeps the item, draws the
 * tile and hooks up the button; a tap then buys or selects through ShopManager and runs the
 * callback, which is what redraws the tiles.
 */
#include "game/shop/ProductView.h"

#include "game/shop/ShopItem.h"
#include "game/shop/ShopManager.h"
#include "platform/core/Assert.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <stdexcept>
#include <string>

namespace game {

void ProductView::SetData(std::shared_ptr<ShopItem> self,
                          const CustomEventSystem::Callback<>& updateShopView) {
    // The check comes before the assignment, so a tile that already has a product keeps it when
    // this throws.
    if (!self) throw std::invalid_argument(MISSING_ITEM);
    _item = std::move(self);
    InitData(updateShopView);
}

// Meant to run once per tile: each call adds a click listener, and with two of them a single tap
// could buy the product and then select it.
void ProductView::InitData(const CustomEventSystem::Callback<>& updateShopView) {
    UpdateView();
    BAKELINE_ASSERT(BuyButton, "product tile '" + GetGameObject().name + "' has no BuyButton");
    // The listener lives on the button, which may outlast the tile: it holds the tile weakly.
    BuyButton->AddClickListener([tile = platform::Ref<ProductView>(this), updateShopView] {
        if (ProductView* view = tile.Get()) view->OnTap(updateShopView);
    });
}

void ProductView::OnTap(const CustomEventSystem::Callback<>& updateShopView) {
    platform::World& world = GetWorld();
    ShopManager* shop = ShopManager::instance(world);
    BAKELINE_ASSERT(shop != nullptr,
                    "product tile '" + GetGameObject().name + "' tapped without a ShopManager");
    const platform::Store& store = world.GetStore();
    // One tap does one step: a product bought now is selected only by the next tap, and a tap on
    // the selected one changes nothing.
    if (!_item->isBuyed(store)) {
        shop->BuyProduct(_item->Name);
    } else if (!_item->isSelected(store)) {
        shop->SelectProduct(_item->Name);
    }
    // Runs after a refused purchase too. The callback covers the whole view because selecting one
    // product also changes the look of the one selected before.
    updateShopView();
}

void ProductView::UpdateView() {
    BAKELINE_ASSERT(_item, "product tile '" + GetGameObject().name + "' redrawn before SetData");
    platform::World& world = GetWorld();
    const bool bought = _item->isBuyed(world.GetStore());
    _normalContainer->SetActive(bought);
    _noMoneyContainer->SetActive(!bought);
    // Uses the same limit as BuyProduct: at a price of 100 a wallet of 99 shows the cover and a
    // wallet of 100 does not.
    _frontImageContainer->SetActive(!bought && ShopManager::Money(world) < _item->Price);
    _moneyText->text = std::to_string(_item->Price);
    _iconImage->sprite = _item->Icon;
    _backgroundImage->color =
        _item->isSelected(world.GetStore()) ? _selectedBackgroundColor : _normalBackgroundColor;
}

} // namespace game
