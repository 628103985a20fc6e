/*
 * Applies the skin that is already selected at start, then follows the shop's selection event for
 * later changes. Both paths end in ApplySkin, which rewrites the mesh's material list.
 */
#include "game/shop/DemoPlayer.h"

#include "game/shop/ShopManager.h"
#include "platform/core/Assert.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/World.h"

namespace game {

void DemoPlayer::OnStart() {
    ShopManager* shop = ShopManager::instance(GetWorld());
    BAKELINE_ASSERT(shop != nullptr,
                    "DemoPlayer on '" + GetGameObject().name + "' started without a ShopManager");
    // The event reports only later selections, so the stored one is applied here; with none, the
    // mesh keeps its materials.
    if (std::shared_ptr<ShopItem> selected = shop->GetSelectedItem(SKIN_SECTION))
        ApplySkin(selected->MyMaterial);
    shop->OnSelectNewShopItemEvent.AddListener(
        CustomEventSystem::Callback<std::shared_ptr<ShopItem>>::Of<&DemoPlayer::OnSelectNewShopItem>(*this));
}

void DemoPlayer::OnSelectNewShopItem(const std::shared_ptr<ShopItem>& item) {
    // The event is raised for products of every section, so the others are filtered out.
    if (item->Section == SKIN_SECTION) ApplySkin(item->MyMaterial);
}

void DemoPlayer::ApplySkin(const platform::Material& skin) {
    BAKELINE_ASSERT(meshRenderer, "DemoPlayer on '" + GetGameObject().name + "' has no meshRenderer");
    // Exactly two slots: the body's own material, then the skin; any further slots are dropped.
    const platform::Material* first = meshRenderer->GetMaterial(0);
    // A default material fills slot 0 when there is none, so the skin still lands in slot 1.
    meshRenderer->materials = {first != nullptr ? *first : platform::Material{}, skin};
}

} // namespace game
