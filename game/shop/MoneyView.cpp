/*
 * Writes the wallet's amount into a label at creation and again on each change event, when two
 * chained tweens also make the label pulse.
 */
#include "game/shop/MoneyView.h"

#include "game/shop/ShopManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Text.h"

#include <string>

namespace game {

void MoneyView::OnCreate() {
    // The event reports only later writes, so the present amount is drawn first.
    text_UI->text = std::to_string(ShopManager::Money(GetWorld()));
    ShopManager::OnMoneyValueChangeEvent(GetWorld())
        .AddListener(CustomEventSystem::Callback<int32_t>::Of<&MoneyView::OnMoneyChanged>(*this));
}

void MoneyView::OnMoneyChanged(int32_t /*value: read again from the store*/) {
    platform::Text& label = *text_UI;
    // Reading the store gives the latest amount even if another listener wrote the wallet during
    // this event.
    label.text = std::to_string(ShopManager::Money(GetWorld()));
    platform::TweenManager& tweens = GetWorld().Tweens();
    platform::Transform& t = label.GetTransform();
    tweens.Scale(t, platform::Vec3(1.2f), 0.1f)
        .OnComplete([&tweens, target = platform::Ref<platform::Transform>(t)] {
            // The label may be gone when the first tween ends, so the way back to 1.0 starts only
            // if it still exists.
            if (platform::Transform* labelTransform = target.Get())
                tweens.Scale(*labelTransform, platform::Vec3(1.0f), 0.1f);
        });
}

} // namespace game
