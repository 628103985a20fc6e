#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Text;
} // namespace platform

namespace content {

// Keeps one label saying what another says (a shadow under a figure the game counts up).
class LabelEcho final : public platform::Component {
public:
    platform::Ref<platform::Text> from;
    platform::Ref<platform::Text> to;

    void Update() override;
};

} // namespace content
