#pragma once
#include "platform/scene/Material.h"

#include <cstdint>
#include <string>

namespace platform {
class Store;
}

namespace game {

// One product of the shop (a skin). The catalogue shares it by std::shared_ptr. Whether it is
// bought or selected lives only in the store of the world it is used in, never in the item, so
// the store is passed to every read and write.
class ShopItem {
public:
    static constexpr const char* SelectKey = "selectedKey:{0}000x";
    static constexpr const char* SAVED_KEY_PREFIX = "save--key--product->";

    std::string Name;
    std::string ProductTag;
    std::string Section = "any";
    int32_t Price = 0;
    // The sprite shown on the product's tile.
    std::string Icon;
    // The material the product puts on the player's mesh.
    platform::Material MyMaterial;

    static constexpr const char* Any = "any";

    // Bought: the integer under savedKey is not 0 (a missing key reads 0).
    bool isBuyed(const platform::Store& store) const;
    void SetIsBuyed(platform::Store& store, bool value) const;

    // Selected: the section key holds Name followed by Section. The key holds one product per
    // section, so writing selects this product and every other of its section reads as not
    // selected; there is no write that deselects.
    bool isSelected(const platform::Store& store) const;
    void SetIsSelected(platform::Store& store) const;

    // SelectKey with {0} replaced by the section. Reading whether an item is bought or selected
    // builds its key on the stack; only writes make key strings.
    std::string SectionKey() const;
};

} // namespace game
