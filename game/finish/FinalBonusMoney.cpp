/*
 * Puts the object back at a shared start position, relative to its parent.
 */
#include "game/finish/FinalBonusMoney.h"

#include "game/Places.h"
#include "platform/scene/Transform.h"

namespace game {

void FinalBonusMoney::StartPosMoney() {
    GetTransform().SetLocalPosition(places::MONEY_START);
}

} // namespace game
