#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Transform;
}

namespace game {

class ProductView;
class ShopItem;
class ShopManager;

// One section of the shop as a list of tiles, built once from the catalogue the first time the
// view starts. The tiles are redrawn after every tap on one of them and when money is added
// through the shop; other wallet changes show on the tiles only at the next redraw.
// The tiles are made with the scene, hidden under the closed page, so that the shop's first
// opening takes nothing from the heap; they join the view when it starts, drawn afresh, if the
// catalogue still lists what they were made for (otherwise they go and the view makes its own).
class ShopView final : public platform::Component {
public:
    // The products listed are those whose ProductTag equals this exactly.
    std::string Section;
    // The container of the tiles.
    platform::Ref<platform::Transform> parent;
    // The tile template; its root carries a ProductView.
    platform::ObjectTemplate productPrefub;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    // Redraws every tile; nothing before the tiles are built.
    void UpdateProducts();

    const std::vector<platform::Ref<ProductView>>& ProductViews() const { return _productViews; }
    bool IsGenerated() const { return _isGenerated; }

private:
    platform::Ref<ProductView> MakeTile(const std::shared_ptr<ShopItem>& product);
    // Whether the tiles made with the scene are still the catalogue's products of this section, in
    // order, under the container.
    bool MadeAheadFits(const ShopManager& shop) const;

    std::vector<platform::Ref<ProductView>> _productViews;
    std::vector<platform::Ref<ProductView>> _madeAhead;
    std::vector<std::shared_ptr<ShopItem>> _madeAheadFor;
    bool _isGenerated = false;
};

} // namespace game
