/*
 * Plays the scene of each café zone whose buy flag is exactly 1; the zones are tested separately,
 * so one press can start both, one or neither.
 */
#include "game/finish/SellButton.h"

#include "game/cafe/IdleArcadeManager.h"
#include "platform/core/Assert.h"
#include "platform/scene/World.h"

namespace game {

void SellButton::CheckPushOnSellButton() {
    IdleArcadeManager* cafes = IdleArcadeManager::instance(GetWorld());
    BAKELINE_ASSERT(cafes != nullptr, "the sell button needs an IdleArcadeManager in the world");
    if (cafes->_buyZone1 == 1) cafes->PeopleAndCakeZone1();
    if (cafes->_buyZone2 == 1) cafes->PeopleAndCakeZone2();
}

} // namespace game
