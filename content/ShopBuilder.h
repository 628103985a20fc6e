#pragma once
// The wallet's manager with the catalogue of skins, and the shop screen of the section "color":
// a page of product tiles over the start screen, opened and closed from it.
#include "content/SceneParts.h"
#include "game/shop/ShopItem.h"

#include <memory>
#include <vector>

namespace content {

// The skins on sale: section and tag "color", the material is the character's second one.
std::vector<std::shared_ptr<game::ShopItem>> SkinCatalogue();

void BuildShopManager(SceneParts& parts);
// The shop screen, a child of the start screen (so it closes with it when a run begins).
void BuildShopScreen(SceneParts& parts);

} // namespace content
