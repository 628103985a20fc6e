#include "content/ShopGridLayout.h"

#include "content/Looks.h"
#include "content/MainScene.h"
#include "content/RunnerFigure.h"
#include "game/shop/ProductView.h"
#include "game/shop/ShopItem.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace content {

namespace {
// The disc behind the runner is the skin's colour this much faded toward white, so the shirt stands
// out from it.
constexpr float ICON_PALENESS = 0.7f;
} // namespace

void ShopGridLayout::Update() {
    // The tiles appear once, when the shop view first starts; nothing to do on other frames.
    if (GetTransform().ChildCount() != _laidOut) LayOut();
}

void ShopGridLayout::LayOut() {
    const platform::Transform& container = GetTransform();
    const int count = container.ChildCount();
    const int rows = (count + columns - 1) / std::max(columns, 1);
    for (int i = 0; i < count; ++i) {
        platform::GameObject& tile = container.Child(i)->GetGameObject();
        const int row = i / columns;
        const int column = i % columns;
        const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * cell.x;
        const float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * cell.y;
        if (auto* rect = tile.GetComponent<platform::RectTransform>()) rect->SetAnchoredPosition({x, y});
        const game::ProductView* view = tile.GetComponent<game::ProductView>();
        if (view == nullptr || !view->Item()) continue;
        tile.name = std::string(controls::PRODUCT_PREFIX) + view->Item()->Name;
        const platform::Vec4 skin = view->Item()->MyMaterial.color;
        if (platform::Image* icon = view->_iconImage.Get())
            icon->color = glm::mix(skin, colors::WHITE, ICON_PALENESS);
        if (auto* figure = tile.GetComponentInChildren<RunnerFigure>(true)) figure->Dress(skin);
    }
    _laidOut = count;
}

} // namespace content
