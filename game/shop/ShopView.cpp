/*
 * Builds the tiles of one shop section and redraws them. OnCreate may make tiles early; OnStart
 * takes them over if they still match the catalogue, or else destroys them and makes new ones.
 * From then on UpdateProducts redraws the list, called by taps on the tiles and, while the view is
 * enabled, by the shop's AddedMoney event.
 */
#include "game/shop/ShopView.h"

#include "game/shop/ProductView.h"
#include "game/shop/ShopManager.h"
#include "platform/core/Assert.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace game {

namespace {
// Gives OnEnable and OnDisable a callback to the same method and view, so that the one removed
// matches the one added.
CustomEventSystem::Callback<> UpdateProductsOf(ShopView& view) {
    return CustomEventSystem::Callback<>::Of<&ShopView::UpdateProducts>(view);
}
} // namespace

void ShopView::OnEnable() {
    ShopManager* shop = ShopManager::instance(GetWorld());
    BAKELINE_ASSERT(shop != nullptr,
                    "shop view '" + GetGameObject().name + "' enabled without a ShopManager");
    // OnDisable takes this off again, so reopening the view does not leave it listening twice.
    shop->AddedMoney.AddListener(UpdateProductsOf(*this));
}

void ShopView::OnDisable() {
    // When the world is torn down the shop may already be gone, and its listeners with it.
    if (ShopManager* shop = ShopManager::instance(GetWorld()))
        shop->AddedMoney.RemoveListener(UpdateProductsOf(*this));
}

void ShopView::OnCreate() {
    // The catalogue is there when the scene is built; a view made without a shop waits for its start.
    ShopManager* shop = ShopManager::instance(GetWorld());
    // Returning here leaves both lists empty, and OnStart then makes whatever tiles the section
    // needs.
    if (shop == nullptr || !productPrefub.IsSet() || parent.Get() == nullptr) return;
    shop->AddedMoney.Reserve(1); // this view's listener, added whenever it is shown
    for (const std::shared_ptr<ShopItem>& product : *shop->Products) {
        if (!product || product->ProductTag != Section) continue;
        // The two lists stay in step: each product has the same index as the tile made for it.
        _madeAheadFor.push_back(product);
        _madeAhead.push_back(MakeTile(product));
    }
    // Room for the tiles OnStart makes itself if these are not adopted.
    _productViews.reserve(_madeAhead.size());
}

platform::Ref<ProductView> ShopView::MakeTile(const std::shared_ptr<ShopItem>& product) {
    platform::GameObject& tile = GetWorld().Instantiate(productPrefub, parent.Get(), false);
    ProductView* view = tile.GetComponent<ProductView>();
    BAKELINE_ASSERT(view != nullptr,
                    "shop view '" + GetGameObject().name + "': productPrefub has no ProductView");
    // SetData also draws the tile, so one made ahead shows the state of that moment. A tap on it
    // redraws the whole section.
    view->SetData(product, UpdateProductsOf(*this));
    return platform::Ref<ProductView>(view);
}

bool ShopView::MadeAheadFits(const ShopManager& shop) const {
    size_t next = 0;
    for (const std::shared_ptr<ShopItem>& product : *shop.Products) {
        if (!product || product->ProductTag != Section) continue;
        // Compares pointers, so an equal copy of a product counts as a change. With tiles made for
        // A and B, a catalogue of A and C fails here at index 1, while A alone ends the loop with
        // next at 1 and fails the size check below.
        if (next == _madeAheadFor.size() || _madeAheadFor[next] != product) return false;
        ++next;
    }
    if (next != _madeAheadFor.size()) return false;
    // One tile that was destroyed or moved to another parent is enough to reject the whole set.
    return std::all_of(_madeAhead.begin(), _madeAhead.end(), [this](const platform::Ref<ProductView>& tile) {
        return tile && tile->GetTransform().Parent() == parent.Get();
    });
}

void ShopView::OnStart() {
    platform::World& world = GetWorld();
    ShopManager* shop = ShopManager::instance(world);
    BAKELINE_ASSERT(shop != nullptr,
                    "shop view '" + GetGameObject().name + "' started without a ShopManager");
    const bool adopt = MadeAheadFits(*shop);
    if (adopt) {
        // After the swap _madeAhead holds the list that was still empty, so the clear below does
        // not touch the adopted tiles.
        _productViews.swap(_madeAhead);
    } else {
        for (const platform::Ref<ProductView>& tile : _madeAhead)
            if (ProductView* view = tile.Get()) world.Destroy(&view->GetGameObject());
    }
    _madeAhead.clear();
    _madeAheadFor.clear();
    // Runs for adopted tiles too, because each empty catalogue entry is logged here.
    for (const std::shared_ptr<ShopItem>& product : *shop->Products) {
        if (!product) {
            world.GetLog().Warning("shop view '" + GetGameObject().name +
                                   "': the catalogue has an empty entry");
            continue;
        }
        if (!adopt && product->ProductTag == Section) _productViews.push_back(MakeTile(product));
    }
    // Must be set before UpdateProducts, which does nothing until then.
    _isGenerated = true;
    // Tiles made with the scene are drawn now, as tiles made now would be.
    if (adopt) UpdateProducts();
}

void ShopView::UpdateProducts() {
    if (!_isGenerated) return;
    for (const platform::Ref<ProductView>& view : _productViews) {
        // A tile destroyed in the meantime is skipped, and its entry stays in the list.
        if (ProductView* tile = view.Get()) tile->UpdateView();
    }
}

} // namespace game
