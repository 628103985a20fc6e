#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Image;
class Text;
} // namespace platform

namespace content {

// Says on a bought shop tile whether its skin is the one worn: "SELECTED" on a gold pill, or
// "OWNED" on a plain one. It only reads the tile's product and the store.
class ShopTileMark final : public platform::Component {
public:
    static constexpr const char* OWNED_TEXT = "OWNED";
    static constexpr const char* SELECTED_TEXT = "SELECTED";

    platform::Ref<platform::Text> label;
    platform::Ref<platform::Image> pill;

    void Update() override;
};

} // namespace content
