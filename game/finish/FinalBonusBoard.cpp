/*
 * Reacts to colliders tagged as the player's graphics. Entering starts a pulse of the board's
 * scale; while the collider stays inside, each notice looks at the player's Stacker, and once its
 * finishGame is set the board lights up. The return steps of the tweens run later, after these
 * methods have ended, so they hold weak references to what they scale.
 */
#include "game/finish/FinalBonusBoard.h"

#include "game/Places.h"
#include "game/Tags.h"
#include "game/stack/Stacker.h"
#include "platform/core/Assert.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

#include <fmt/format.h>

namespace game {

using platform::Vec3;

namespace {
constexpr Vec3 BOARD_WIDE_SCALE{1.3f, 1.0f, 0.5f};
constexpr float PULSE_OUT_DURATION = 0.2f;
constexpr float PULSE_BACK_DURATION = 0.6f;

constexpr float TEXT_X = -0.192f;
constexpr float TEXT_MOVE_DURATION = 0.5f;
constexpr Vec3 TEXT_WIDE_SCALE{0.055f, 0.11f, 0.055f};
constexpr float TEXT_SCALE_DURATION = 0.3f;
} // namespace

void FinalBonusBoard::OnTriggerEnter(platform::BoxCollider& other) {
    if (other.GetGameObject().CompareTag(tags::GRAPHICS)) Pulse();
}

void FinalBonusBoard::OnTriggerStay(platform::BoxCollider& other) {
    if (!other.GetGameObject().CompareTag(tags::GRAPHICS)) return;
    // Polled on every stay notice because the flag may be set only after the player has entered
    // the board.
    const Stacker* stacker = Stacker::instance(GetWorld());
    BAKELINE_ASSERT(stacker != nullptr, "a bonus board needs the Stacker of the player");
    if (stacker->finishGame) LightUp();
}

void FinalBonusBoard::Pulse() {
    platform::TweenManager& tweens = GetWorld().Tweens();
    tweens.Scale(GetTransform(), BOARD_WIDE_SCALE, PULSE_OUT_DURATION)
        .SetEase(platform::Ease::InOutBack)
        .OnComplete([&tweens, board = platform::Ref<platform::Transform>(GetTransform())] {
            // The board may be gone by the time the outward tween ends; then there is nothing to
            // scale back.
            if (platform::Transform* t = board.Get())
                tweens.Scale(*t, places::BOARD_REST_SCALE, PULSE_BACK_DURATION);
        });
}

void FinalBonusBoard::LightUp() {
    platform::GameObject& board = GetGameObject();
    // Found by position, so the text must stay the first child in the scene.
    platform::Transform* text = GetTransform().Child(0);
    BAKELINE_ASSERT(text != nullptr, fmt::format("bonus board '{}' has no text child", board.name));
    platform::TweenManager& tweens = GetWorld().Tweens();
    // No return step is chained here, unlike in Pulse: a lit board is meant to end at the wide
    // scale.
    tweens.Scale(GetTransform(), BOARD_WIDE_SCALE, PULSE_OUT_DURATION);
    text->GetGameObject().SetActive(true);
    tweens.LocalMoveX(*text, TEXT_X, TEXT_MOVE_DURATION);
    // Scaling takes 0.3 seconds out and 0.3 back, 0.6 in all, so the text settles just after its
    // 0.5 second slide ends.
    tweens.Scale(*text, TEXT_WIDE_SCALE, TEXT_SCALE_DURATION)
        .SetEase(platform::Ease::InOutBack)
        .OnComplete([&tweens, label = platform::Ref<platform::Transform>(*text)] {
            if (platform::Transform* t = label.Get())
                tweens.Scale(*t, places::BOARD_TEXT_REST_SCALE, TEXT_SCALE_DURATION);
        });
    // Without its collider the board gets no more stay notices: it lights up once per run.
    platform::BoxCollider* own = GetComponent<platform::BoxCollider>();
    BAKELINE_ASSERT(own != nullptr, fmt::format("bonus board '{}' has no BoxCollider", board.name));
    own->SetEnabled(false);
}

} // namespace game
