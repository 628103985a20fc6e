/*
 * Handles the wallet, purchases and selections of the shop. Amounts, bought flags and selections
 * go to the world's store first, and events then tell the views. The wallet functions are static
 * and need only a world, while buying, selecting and searching go through the instance that
 * OnCreate registers and use its catalogue.
 */
#include "game/shop/ShopManager.h"

#include "game/feedback/SoundManager.h"
#include "platform/core/Wrapping.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"

#include <algorithm>
#include <cctype>

namespace game {

namespace {

// The world's one change event of the wallet.
struct WalletChannel {
    // Belongs to the world rather than to the manager, so a view can listen without having a
    // ShopManager at hand.
    CustomEventSystem::Event<int32_t> changed;
};

using ItemCallback = CustomEventSystem::Callback<std::shared_ptr<ShopItem>>;

// Works byte by byte. The unsigned char parameter matters: std::tolower is undefined for the
// negative values that a plain char may hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The wallet wraps around like the 32-bit integer it is stored as, instead of overflowing.
using platform::WrappingAdd;

} // namespace

ShopManager* ShopManager::instance(platform::World& world) {
    return world.Instances().Get<ShopManager>();
}

int32_t ShopManager::Money(platform::World& world) {
    return world.GetStore().GetInt(MoneyKey, 0);
}

void ShopManager::SetMoney(platform::World& world, int32_t value) {
    // Stored before the event is raised, because MoneyView reads the wallet again from the store
    // when it is called.
    world.GetStore().SetInt(MoneyKey, value);
    CustomEventSystem::Event<int32_t>& changed = OnMoneyValueChangeEvent(world);
    if (changed.ListenerCount() > 0) changed.Invoke(value);
}

CustomEventSystem::Event<int32_t>& ShopManager::OnMoneyValueChangeEvent(platform::World& world) {
    return world.Instances().Shared<WalletChannel>().changed;
}

void ShopManager::OnCreate() {
    platform::World& world = GetWorld();
    ShopManager* existing = instance(world);
    // A second manager leaves before it registers or adds listeners, so instance keeps returning
    // the first one.
    if (existing != nullptr && existing != this) {
        world.Destroy(&GetGameObject());
        return;
    }
    // A world holds one scene for its whole life, so surviving scene changes needs nothing more.
    world.Instances().Set(this);
    OnBuyProductEvent.AddListener(ItemCallback::Of<&ShopManager::LogBuy>(*this));
    DontHaveMoneyForBuyEvent.AddListener(ItemCallback::Of<&ShopManager::LogDontHaveMoney>(*this));
    OnSelectNewShopItemEvent.AddListener(ItemCallback::Of<&ShopManager::LogSelect>(*this));
}

void ShopManager::BuyProduct(const std::string& name) {
    std::shared_ptr<ShopItem> product = FindByName(name);
    if (!product) return;
    platform::World& world = GetWorld();
    const int32_t money = Money(world);
    // A wallet equal to the price is enough: 100 buys a product priced 100 and leaves 0.
    if (money < product->Price) {
        DontHaveMoneyForBuyEvent.Invoke(product);
        return;
    }
    // The wallet's listeners run inside this call, while the product still reads as not bought.
    // Code that needs the finished purchase should listen to OnBuyProductEvent, which is raised
    // after the flag is written.
    SetMoney(world, WrappingAdd(money, -product->Price));
    product->SetIsBuyed(world.GetStore(), true);
    SoundManager::Purchase(world);
    OnBuyProductEvent.Invoke(product);
}

void ShopManager::SelectProduct(const std::string& name) {
    std::shared_ptr<ShopItem> product = FindByName(name);
    if (!product) return;
    platform::Store& store = GetWorld().GetStore();
    // A product whose section is "any", in whatever letter case, skips this pass, but its own key
    // is still written below.
    if (Lower(product->Section) != ShopItem::Any) {
        // Writing the others first leaves the product itself as the last write, which wins.
        for (const std::shared_ptr<ShopItem>& other : *Products) {
            if (other && other->Section == product->Section && other->isSelected(store))
                other->SetIsSelected(store);
        }
    }
    product->SetIsSelected(store);
    // Raised after the write, so listeners already read the new selection; choosing the selected
    // product again raises it too.
    OnSelectNewShopItemEvent.Invoke(product);
}

std::shared_ptr<ShopItem> ShopManager::GetSelectedItem(const std::string& category) const {
    if (category == ShopItem::Any || category.empty()) return nullptr;
    const platform::Store& store = GetWorld().GetStore();
    for (const std::shared_ptr<ShopItem>& product : *Products) {
        // The section must match exactly: "Color" does not find products of "color".
        if (product && product->Section == category && product->isSelected(store)) return product;
    }
    return nullptr;
}

std::shared_ptr<ShopItemList>
ShopManager::GetProductsWithFilter(const std::optional<std::string>& tag) const {
    // Whoever changes the list returned here changes the shop itself, and it can hold empty
    // entries, which the filtered list leaves out. Only lower-case "any" counts; "Any" is matched
    // as a tag.
    if (!tag || tag->empty() || *tag == ShopItem::Any) return Products;
    auto filtered = std::make_shared<ShopItemList>();
    const std::string wanted = Lower(*tag);
    for (const std::shared_ptr<ShopItem>& product : *Products) {
        if (product && Lower(product->ProductTag) == wanted) filtered->push_back(product);
    }
    return filtered;
}

void ShopManager::AddMoney(int32_t value) {
    platform::World& world = GetWorld();
    // Adding 1 to 2147483647 gives -2147483648.
    SetMoney(world, WrappingAdd(Money(world), value));
    // Comes after the wallet's own event. ShopView redraws its tiles on this one, so a direct
    // SetMoney does not reach them.
    if (AddedMoney.ListenerCount() > 0) AddedMoney.Invoke();
}

// Compares names exactly and skips empty entries. On nullptr, BuyProduct and SelectProduct return
// without writing or raising an event.
std::shared_ptr<ShopItem> ShopManager::FindByName(const std::string& name) const {
    for (const std::shared_ptr<ShopItem>& product : *Products) {
        if (product && product->Name == name) return product;
    }
    return nullptr;
}

void ShopManager::LogBuy(const std::shared_ptr<ShopItem>& item) {
    GetWorld().GetLog().Info("Buy " + item->Name);
}

void ShopManager::LogDontHaveMoney(const std::shared_ptr<ShopItem>& item) {
    GetWorld().GetLog().Info("Don't have money " + item->Name);
}

void ShopManager::LogSelect(const std::shared_ptr<ShopItem>& item) {
    GetWorld().GetLog().Info("Select " + item->Name);
}

} // namespace game
