#pragma once
#include "game/flow/Event.h"
#include "game/shop/ShopItem.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

using ShopItemList = std::vector<std::shared_ptr<ShopItem>>;

// The wallet and the catalogue of skins. One per world: a second one created while the first is
// alive destroys its own object.
class ShopManager final : public platform::Component {
public:
    static constexpr const char* MoneyKey = "000x-money-p-329104392909-exemple1";

    static ShopManager* instance(platform::World& world);

    // The catalogue in display order. Shared, so that the unfiltered lookup hands out the list
    // itself rather than a copy.
    std::shared_ptr<ShopItemList> Products = std::make_shared<ShopItemList>();
    CustomEventSystem::Event<std::shared_ptr<ShopItem>> OnBuyProductEvent;
    CustomEventSystem::Event<std::shared_ptr<ShopItem>> DontHaveMoneyForBuyEvent;
    CustomEventSystem::Event<std::shared_ptr<ShopItem>> OnSelectNewShopItemEvent;
    CustomEventSystem::Event<> AddedMoney;
    // Scene data that nothing reads.
    platform::Vec2 _normalSizeRect{0.0f};

    // The wallet lives only in the store; every write raises the change event once.
    static int32_t Money(platform::World& world);
    static void SetMoney(platform::World& world, int32_t value);
    static CustomEventSystem::Event<int32_t>& OnMoneyValueChangeEvent(platform::World& world);

    void OnCreate() override;

    // Buys the first product of that name if the wallet holds its price (it does not look at
    // whether the product is bought already).
    void BuyProduct(const std::string& name);
    // Selects the first product of that name within its section (it does not look at whether the
    // product is bought).
    void SelectProduct(const std::string& name);
    // The selected product of a section; none for "any" or an empty section.
    std::shared_ptr<ShopItem> GetSelectedItem(const std::string& category) const;
    // The catalogue itself for "any", an empty or a missing tag; otherwise a new list of the
    // products whose tag matches in any letter case.
    std::shared_ptr<ShopItemList> GetProductsWithFilter(const std::optional<std::string>& tag) const;
    void AddMoney(int32_t value);

private:
    std::shared_ptr<ShopItem> FindByName(const std::string& name) const;
    void LogBuy(const std::shared_ptr<ShopItem>& item);
    void LogDontHaveMoney(const std::shared_ptr<ShopItem>& item);
    void LogSelect(const std::shared_ptr<ShopItem>& item);
};

} // namespace game
