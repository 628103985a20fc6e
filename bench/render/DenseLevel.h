#pragma once
#include "platform/scene/World.h"

namespace bench {

// A level as dense as the densest the game has, and then some: track tiles, a few hundred items
// (cakes with their toppings), gates with glass and labels, hazards, spinning coins, the finish
// area with boards, trays and cafés, a screen of labels and images. Built into `world`.
void BuildDenseLevel(platform::World& world);

} // namespace bench
