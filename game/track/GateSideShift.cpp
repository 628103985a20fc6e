/*
 * Turns a touched gate side into a sideways tween of the player's body, choosing the target from
 * the object's tag and its left or right marker. A false result means that nothing moved.
 */
#include "game/track/GateSideShift.h"

#include "game/Tags.h"
#include "game/stack/Stacker.h"
#include "game/track/LeftUpgrade.h"
#include "game/track/RightUpgrade.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace game {

namespace {
constexpr float SHIFT_DURATION = 0.1f;
} // namespace

bool GateSideShift::TrySideShift(Stacker& stacker, platform::GameObject& touched) {
    const bool right = touched.GetComponent<RightUpgrade>() != nullptr;
    const bool left = touched.GetComponent<LeftUpgrade>() != nullptr;
    const bool cream = touched.CompareTag(tags::CREAM);
    const bool cherry = touched.CompareTag(tags::CHERRY);
    const bool cream2 = touched.CompareTag(tags::CREAM2);
    float x = 0.0f;
    // Right is tested before left, so a gate object carrying both markers shifts right.
    if (cream && right) {
        x = 1.48f;
    } else if ((cherry && right) || (cream2 && right)) {
        x = 1.4f;
    } else if ((cream || cherry || cream2) && left) {
        x = -1.4f;
    } else {
        return false;
    }
    platform::Transform* body = stacker.GetTransform().Child(0);
    // The target is an absolute local x, so touching two right cherry sides leaves the body at
    // 1.4, not 2.8.
    stacker.GetWorld().Tweens().LocalMoveX(*body, x, SHIFT_DURATION);
    return true;
}

} // namespace game
