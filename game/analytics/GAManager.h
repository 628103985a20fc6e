#pragma once
#include "platform/scene/Component.h"

#include <cstdint>

namespace game {

// Starts the progression analytics service and reports each completed level to it.
class GAManager final : public platform::Component {
public:
    static GAManager* instance(platform::World& world);

    void OnCreate() override;
    void OnLevelComplete(int32_t _level);
};

} // namespace game
