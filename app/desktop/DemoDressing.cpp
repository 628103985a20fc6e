/*
 * Copies game state into the widgets at each Update, skipping widgets that are not set.
 */
#include "app/desktop/DemoDressing.h"

#include "game/stack/Stacker.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace app {

void DemoDressing::Update() {
    platform::World& world = GetWorld();
    game::Stacker* stacker = game::Stacker::instance(world);
    if (platform::Text* label = moneyLabel.Get())
        label->text = std::to_string(game::Stacker::MoneyOnLevel(world));
    // The money above needs only the world; everything below needs a stacker.
    if (stacker == nullptr) return;
    const float z = stacker->GetTransform().Position().z;
    // The lower bound on the divisor avoids dividing by zero when startZ equals endZ.
    if (platform::Slider* bar = progress.Get()) bar->SetValue((z - startZ) / std::max(endZ - startZ, 1e-3f));
    const int stacked = static_cast<int>(stacker->Stacks().size());
    if (platform::Image* ring = donut.Get()) {
        // With 12 items, a stack of 3 fills 0.25 of the ring.
        ring->SetFillAmount(static_cast<float>(stacked) / static_cast<float>(std::max(itemCount, 1)));
    }
    if (platform::Text* label = donutLabel.Get()) label->text = std::to_string(stacked);
}

} // namespace app
