#include "game/shop/ShopView.h"

#include "game/shop/ProductView.h"
#include "game/shop/ShopManager.h"
#include "platform/core/Assert.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace game {

namespace {
CustomEventSystem::Callback<> UpdateProductsOf(ShopView& view) {
    return CustomEventSystem::Callback<>::Of<&ShopView::UpdateProducts>(view);
}
} // namespace

void ShopView::OnEnable() {
    ShopManager* shop = ShopManager::instance(GetWorld());
    BAKELINE_ASSERT(shop != nullptr,
                    "shop view '" + GetGameObject().name + "' enabled without a ShopManager");
    shop->AddedMoney.AddListener(UpdateProductsOf(*this));
}

void ShopView::OnDisable() {
    // When the world is torn down the shop may already be gone, and its listeners with it.
    if (ShopManager* shop = ShopManager::instance(GetWorld()))
        shop->AddedMoney.RemoveListener(UpdateProductsOf(*this));
}

void ShopView::OnStart() {
    platform::World& world = GetWorld();
    ShopManager* shop = ShopManager::instance(world);
    BAKELINE_ASSERT(shop != nullptr,
                    "shop view '" + GetGameObject().name + "' started without a ShopManager");
    for (const std::shared_ptr<ShopItem>& product : *shop->Products) {
        if (!product) {
            world.GetLog().Warning("shop view '" + GetGameObject().name +
                                   "': the catalogue has an empty entry");
            continue;
        }
        if (product->ProductTag != Section) continue;
        platform::GameObject& tile = world.Instantiate(productPrefub, parent.Get(), false);
        ProductView* view = tile.GetComponent<ProductView>();
        BAKELINE_ASSERT(view != nullptr,
                        "shop view '" + GetGameObject().name + "': productPrefub has no ProductView");
        view->SetData(product, UpdateProductsOf(*this));
        _productViews.emplace_back(view);
    }
    _isGenerated = true;
}

void ShopView::UpdateProducts() {
    if (!_isGenerated) return;
    for (const platform::Ref<ProductView>& view : _productViews) {
        if (ProductView* tile = view.Get()) tile->UpdateView();
    }
}

} // namespace game
