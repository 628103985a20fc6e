#include "game/money/MoneyOnLevelView.h"

#include "game/money/LevelMoney.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>
#include <string>

namespace game {

void MoneyOnLevelView::OnCreate() {
    moneyOnLevel_text->text = fmt::format("+{}", LevelMoney::Get(GetWorld()));
    LevelMoney::OnValueChange(GetWorld())
        .AddListener(CustomEventSystem::Callback<int32_t>::Of<&MoneyOnLevelView::OnMoneyChanged>(*this));
}

void MoneyOnLevelView::OnMoneyChanged(int32_t /*value: read again from the store*/) {
    platform::Text& label = *moneyOnLevel_text;
    label.text = std::to_string(LevelMoney::Get(GetWorld()));
    platform::TweenManager& tweens = GetWorld().Tweens();
    platform::Transform& t = label.GetTransform();
    tweens.Scale(t, platform::Vec3(1.2f), 0.2f)
        .OnComplete([&tweens, target = platform::Ref<platform::Transform>(t)] {
            if (platform::Transform* labelTransform = target.Get())
                tweens.Scale(*labelTransform, platform::Vec3(1.0f), 0.1f);
        });
}

} // namespace game
