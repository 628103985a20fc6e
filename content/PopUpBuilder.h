#pragma once
// The templates that the game spawns for feedback: gain and loss pop-ups and effects standing in
// the scene, and the UI pieces that fly over the screen (money icons of a sale, café prices, coins).
#include "platform/core/Math.h"
#include "platform/scene/ObjectTemplate.h"

#include <string>

namespace content {

// A text that pops up in the scene, facing the camera ("+2", "-2", "+6").
platform::ObjectTemplate WorldTextPopUp(const std::string& name, const std::string& text,
                                        platform::Vec4 color);
// A puff of flour over a "Flour" gate.
platform::ObjectTemplate FlourPuffTemplate();
// The mixing bowl that a cake gate throws off.
platform::ObjectTemplate BowlTemplate();
// The splinters of an item broken on a static obstacle.
platform::ObjectTemplate BurstTemplate();

// A money icon of a sale: a UI rectangle that flies to the wallet counter.
platform::ObjectTemplate MoneyIconTemplate();
// A café's price: a small UI rectangle that the game shows at a scale of 100.
platform::ObjectTemplate PricePopUpTemplate(const std::string& name, int amount);
// A coin of the payout, pooled under the wallet counter.
platform::ObjectTemplate CoinTemplate();

} // namespace content
