#pragma once
#include "game/flow/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <memory>

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
} // namespace platform

namespace game {

class ShopItem;

// One tile of the shop: the product's icon and price, whether it is bought, whether the wallet
// can pay for it, and whether it is the selected one. A tap buys the product, or selects it once
// bought. The tile reads its state from the store on every redraw and keeps none of its own.
class ProductView final : public platform::Component {
public:
    static constexpr const char* MISSING_ITEM = "ShopItem является null";

    platform::Ref<platform::Button> BuyButton;
    platform::Ref<platform::Image> _backgroundImage;
    platform::Ref<platform::Text> _moneyText;
    platform::Ref<platform::Image> _iconImage;
    platform::Vec4 _normalBackgroundColor{1.0f};
    platform::Vec4 _selectedBackgroundColor{1.0f};
    // Shown while the product is not bought (the price part).
    platform::Ref<platform::GameObject> _noMoneyContainer;
    // Shown once the product is bought.
    platform::Ref<platform::GameObject> _normalContainer;
    // The cover over a product that is not bought and that the wallet cannot pay for.
    platform::Ref<platform::GameObject> _frontImageContainer;

    // Binds the tile to its product; throws std::invalid_argument (the tile stays unbound) when
    // the product is missing. updateShopView runs after every tap.
    void SetData(std::shared_ptr<ShopItem> self, const CustomEventSystem::Callback<>& updateShopView);
    void UpdateView();

    const std::shared_ptr<ShopItem>& Item() const { return _item; }

private:
    void InitData(const CustomEventSystem::Callback<>& updateShopView);
    void OnTap(const CustomEventSystem::Callback<>& updateShopView);

    std::shared_ptr<ShopItem> _item;
};

} // namespace game
