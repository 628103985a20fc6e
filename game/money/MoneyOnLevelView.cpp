#include "game/money/MoneyOnLevelView.h"

#include "game/money/LevelMoney.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Text.h"

#include <charconv>
#include <fmt/format.h>
#include <string_view>

namespace game {

void MoneyOnLevelView::OnCreate() {
    moneyOnLevel_text->text = fmt::format("+{}", LevelMoney::Get(GetWorld()));
    LevelMoney::OnValueChange(GetWorld())
        .AddListener(CustomEventSystem::Callback<int32_t>::Of<&MoneyOnLevelView::OnMoneyChanged>(*this));
}

void MoneyOnLevelView::OnMoneyChanged(int32_t /*value: read again from the store*/) {
    platform::Text& label = *moneyOnLevel_text;
    // The digits are made on the stack and copied into the label's own buffer, and not at all when
    // the label shows them already (a reset to a zero it shows).
    char digits[16];
    const auto made = std::to_chars(digits, digits + sizeof digits, LevelMoney::Get(GetWorld()));
    const std::string_view shown(digits, static_cast<size_t>(made.ptr - digits));
    if (label.text != shown) label.text.assign(shown);
    platform::TweenManager& tweens = GetWorld().Tweens();
    platform::Transform& t = label.GetTransform();
    tweens.Scale(t, platform::Vec3(1.2f), 0.2f)
        .OnComplete([&tweens, target = platform::Ref<platform::Transform>(t)] {
            if (platform::Transform* labelTransform = target.Get())
                tweens.Scale(*labelTransform, platform::Vec3(1.0f), 0.1f);
        });
}

} // namespace game
