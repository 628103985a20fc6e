#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <cstdint>

namespace platform {
class GameObject;
class Text;
} // namespace platform

namespace game {

// The display beside the elevator: shows the money of the level taken at the finish, and that
// figure times the multiplier of the zone (tagged "x2", "x3" or "x5") it is passing. The multiplied
// figure is only shown; nothing pays it.
class FinishRandomUI final : public platform::Component {
public:
    static FinishRandomUI* instance(platform::World& world);

    platform::Ref<platform::Text> moneyOnLevel_text;
    platform::Ref<platform::Text> multiMoneyOnLevel_text;

    void OnCreate() override;
    void OnTriggerEnter(platform::BoxCollider& other) override;
    void OnTriggerExit(platform::BoxCollider& other) override;

    // Both labels from the Stacker's snapshot, unmultiplied.
    void UpdateMoney();

private:
    // 5, 3 or 2 for a zone's tag; 0 for anything else.
    static int32_t MultiplierOf(const platform::GameObject& zone);
    static void ShowHighlight(platform::GameObject& zone, bool highlighted);
    int32_t Snapshot();

    int32_t _money = 0;
};

} // namespace game
