#pragma once
// Lays the shop's tiles out in rows under their container, once the shop view has built them, and
// names each after its product (content::controls::PRODUCT_PREFIX + name) so that a driver finds
// it. It also dresses each tile's runner in its product's colour, on a disc of a paler shade.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace content {

class ShopGridLayout final : public platform::Component {
public:
    int columns = 3;
    platform::Vec2 cell{330.0f, 400.0f};

    void Update() override;

private:
    void LayOut();

    int _laidOut = -1;
};

} // namespace content
