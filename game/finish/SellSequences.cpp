/*
 * Turns the active flags of the two café objects into the sequences to start: with both open the
 * two zone flags are set, with neither only nonActiveZone, so at least one sequence is chosen.
 */
#include "game/finish/SellSequences.h"

#include "game/flow/GameManager.h"
#include "platform/core/Assert.h"
#include "platform/scene/GameObject.h"

namespace game {

SellSequences SellSequences::For(const GameManager& gameManager) {
    const platform::GameObject* cafe1 = gameManager.cafe1.Get();
    const platform::GameObject* cafe2 = gameManager.cafe2.Get();
    BAKELINE_ASSERT(cafe1 != nullptr, "GameManager.cafe1 is not set");
    BAKELINE_ASSERT(cafe2 != nullptr, "GameManager.cafe2 is not set");
    SellSequences chosen;
    chosen.checkActiveZone1 = cafe1->ActiveSelf();
    chosen.checkActiveZone2 = cafe2->ActiveSelf();
    chosen.nonActiveZone = !chosen.checkActiveZone1 && !chosen.checkActiveZone2;
    return chosen;
}

} // namespace game
