#pragma once
// The collectable item as the levels place it: a moving body with its collider on its own object,
// the six model slots with their looks (the starting look, flour, dough, the round cake, the king
// cake, the square cake) and, in the two cake forms, the topping slots the gates switch.
#include "content/LevelFile.h"
#include "platform/scene/ObjectTemplate.h"

#include <vector>

namespace content {

// The templates an item spawns at gates and hazards.
struct ItemSpawns {
    platform::ObjectTemplate numPrefab;
    platform::ObjectTemplate numPrefabMinus;
    platform::ObjectTemplate fxDestroyObjStatic;
    platform::ObjectTemplate zerna;
    platform::ObjectTemplate miska;
    platform::ObjectTemplate addMoney6;

    // The game's own: "+2", "-2", "+6" pop-ups, the splinters, the flour puff and the bowl.
    static ItemSpawns Standard();
};

// The model slot (child index) that shows a stage.
int ModelSlotOf(ItemStage stage);
// The topping slot (child index within a cake form) that shows a topping.
int ToppingSlotOf(Topping topping);

// Half the item's size; the item's origin is at its base.
constexpr float ITEM_HALF_SIZE = 0.4f;

platform::ObjectTemplate GameItemTemplate(ItemStage stage, const std::vector<Topping>& toppings,
                                          const ItemSpawns& spawns);

} // namespace content
