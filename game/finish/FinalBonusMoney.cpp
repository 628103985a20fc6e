#include "game/finish/FinalBonusMoney.h"

#include "platform/scene/Transform.h"

namespace game {

namespace {
const platform::Vec3 START_POSITION{0.0f, 0.243f, -3.0f};
}

void FinalBonusMoney::StartPosMoney() {
    GetTransform().SetLocalPosition(START_POSITION);
}

} // namespace game
