/*
 * Repaints a tile's mark on each update from the store's current selection, so choosing another
 * skin needs no message to the tiles.
 */
#include "content/ShopTileMark.h"

#include "content/Looks.h"
#include "game/shop/ProductView.h"
#include "game/shop/ShopItem.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace content {

namespace {
const platform::Vec4 OWNED_PILL{0.3f, 0.26f, 0.42f, 1.0f};
} // namespace

void ShopTileMark::Update() {
    const game::ProductView* view = GetComponent<game::ProductView>();
    // Until the view has its product there is nothing to ask the store, and the mark keeps its
    // built look.
    if (view == nullptr || view->Item() == nullptr) return;
    const bool selected = view->Item()->isSelected(GetWorld().GetStore());
    if (platform::Text* text = label.Get()) {
        text->text = selected ? SELECTED_TEXT : OWNED_TEXT;
        text->color = selected ? colors::INK : colors::WHITE;
    }
    if (platform::Image* image = pill.Get()) image->color = selected ? colors::GOLD : OWNED_PILL;
}

} // namespace content
