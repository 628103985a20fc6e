/*
 * Takes the finish down in timed steps: NextLvl starts a sequence that waits 1.5 s, sends the hand
 * off, resets the Stacker 0.2 s later and restores the rest after another 1.0 s, 2.7 s in all. The
 * button is held as a Ref and checked after each wait, so the sequence ends quietly once it is
 * gone.
 */
#include "game/finish/NextLevelButton.h"

#include "game/finish/FinalBonusMoney.h"
#include "game/flow/GameManager.h"
#include "game/stack/Stacker.h"
#include "platform/core/Assert.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/ui/Button.h"

#include <fmt/format.h>

namespace game {

namespace {

// The component T on the object a field of NextLevelButton names; a missing one is a scene error.
template <class T>
T& Wired(const platform::Ref<platform::GameObject>& field, const char* fieldName, const char* component) {
    // T alone decides which component is looked up; fieldName and component only feed the messages
    // and have to be kept in step with it by hand.
    platform::GameObject* object = field.Get();
    BAKELINE_ASSERT(object != nullptr, fmt::format("NextLevelButton.{} is not set", fieldName));
    T* found = object->GetComponent<T>();
    BAKELINE_ASSERT(found != nullptr,
                    fmt::format("NextLevelButton.{} '{}' has no {}", fieldName, object->name, component));
    return *found;
}

platform::Animator& FinishHand(const NextLevelButton& button) {
    GameManager& gm = Wired<GameManager>(button.gameManager, "gameManager", "GameManager");
    BAKELINE_ASSERT(gm.hand.Get() != nullptr, "GameManager.hand is not set");
    platform::Animator* animator = gm.hand->GetComponent<platform::Animator>();
    BAKELINE_ASSERT(animator != nullptr, fmt::format("GameManager.hand '{}' has no Animator", gm.hand->name));
    return *animator;
}

// Everything that the finish changed goes back to its rest for the next run, in one frame.
void ResetFinish(NextLevelButton& button) {
    Stacker& stacker = Wired<Stacker>(button.player, "player", "Stacker");
    Wired<GameManager>(button.gameManager, "gameManager", "GameManager").Startt();
    button.winScreen->SetActive(false);
    stacker.DeleteObjectAfterFinish();
    stacker.DeleteFinishBonusBoard();
    // The finish switches off triggers it has used, in OnFinishLine and, with an empty stack, in
    // OnFinalBonus3. They have to answer again in the next run.
    Wired<platform::BoxCollider>(button.finishBoxCol, "finishBoxCol", "BoxCollider").SetEnabled(true);
    Wired<platform::BoxCollider>(button.finalBonus3Col, "finalBonus3Col", "BoxCollider").SetEnabled(true);
    Wired<FinalBonusMoney>(button.money, "money", "FinalBonusMoney").StartPosMoney();
    Wired<platform::Button>(button.getBtn, "getBtn", "Button").SetEnabled(true);
    platform::Animator& hand = FinishHand(button);
    // Disabled before the flags are cleared, so the hand does not react to the change. Both flags
    // must end false: StartHandAnim sets only "On", and a leftover "Off" would stand beside it.
    hand.SetEnabled(false);
    hand.SetBool("Off", false);
    hand.SetBool("On", false);
}

platform::TimedSequence NextLevelBody(platform::Ref<NextLevelButton> self) {
    co_await platform::Wait(NextLevelButton::COINS_WAIT);
    if (!self) co_return;
    FinishHand(*self).SetBool("Off", true);
    co_await platform::Wait(NextLevelButton::HAND_OFF_WAIT);
    if (!self) co_return;
    Wired<Stacker>(self->player, "player", "Stacker").StartingState();
    co_await platform::Wait(NextLevelButton::START_WAIT);
    if (!self) co_return;
    ResetFinish(*self);
}

} // namespace

void NextLevelButton::NextLvl() {
    platform::StartSequence(*this, GoToNextLevelAfterMoneys());
}

platform::TimedSequence NextLevelButton::GoToNextLevelAfterMoneys() {
    return NextLevelBody(platform::Ref<NextLevelButton>(this));
}

} // namespace game
