#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace platform {
class Transform;
}

namespace game {

class ProductView;

// One section of the shop as a list of tiles, built once from the catalogue the first time the
// view starts. The tiles are redrawn after every tap on one of them and when money is added
// through the shop; other wallet changes show on the tiles only at the next redraw.
class ShopView final : public platform::Component {
public:
    // The products listed are those whose ProductTag equals this exactly.
    std::string Section;
    // The container of the tiles.
    platform::Ref<platform::Transform> parent;
    // The tile template; its root carries a ProductView.
    platform::ObjectTemplate productPrefub;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    // Redraws every tile; nothing before the tiles are built.
    void UpdateProducts();

    const std::vector<platform::Ref<ProductView>>& ProductViews() const { return _productViews; }
    bool IsGenerated() const { return _isGenerated; }

private:
    std::vector<platform::Ref<ProductView>> _productViews;
    bool _isGenerated = false;
};

} // namespace game
