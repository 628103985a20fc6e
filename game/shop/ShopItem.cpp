#include "game/shop/ShopItem.h"

#include "platform/store/Store.h"

namespace game {

bool ShopItem::isBuyed(const platform::Store& store) const {
    return store.GetInt(savedKey(), 0) != 0;
}

void ShopItem::SetIsBuyed(platform::Store& store, bool value) const {
    store.SetInt(savedKey(), value ? 1 : 0);
}

bool ShopItem::isSelected(const platform::Store& store) const {
    const std::string key = SectionKey();
    return store.HasKey(key) && store.GetString(key) == Name + Section;
}

void ShopItem::SetIsSelected(platform::Store& store) const {
    store.SetString(SectionKey(), Name + Section);
}

std::string ShopItem::SectionKey() const {
    std::string key = SelectKey;
    const std::string placeholder = "{0}";
    key.replace(key.find(placeholder), placeholder.size(), Section);
    return key;
}

} // namespace game
