#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <memory>

namespace platform {
class MeshRenderer;
struct Material;
} // namespace platform

namespace game {

class ShopItem;

// Dresses the player's mesh in the skin selected in the "color" section: the skin is the mesh's
// second material.
class DemoPlayer final : public platform::Component {
public:
    static constexpr const char* SKIN_SECTION = "color";

    platform::Ref<platform::MeshRenderer> meshRenderer;

    void OnStart() override;

private:
    void OnSelectNewShopItem(const std::shared_ptr<ShopItem>& item);
    void ApplySkin(const platform::Material& skin);
};

} // namespace game
