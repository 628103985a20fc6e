/*
 * Decides each frame from the game state and level index whether the finger shows, and swings it
 * while it does. Once a run has started, a latch keeps it hidden for this component's lifetime.
 */
#include "content/TutorialHand.h"

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <numbers>

namespace content {

void TutorialHand::OnEnable() {
    _began = GetWorld().GetTime().unscaledTime;
}

void TutorialHand::Update() {
    const game::LevelManager* manager = levels.Get();
    const game::GameManager* gm = game::GameManager::Instance(GetWorld());
    if (gm != nullptr && gm->State != game::GameStatus::start) _runStarted = true;
    const bool wanted = !_runStarted && manager != nullptr && manager->_indexLevel == 0;
    // Toggles the children and leaves its own object active.
    for (int i = 0; i < GetTransform().ChildCount(); ++i)
        GetTransform().Child(i)->GetGameObject().SetActive(wanted);
    if (!wanted) return;
    _shownOnce = true;
    const double t = GetWorld().GetTime().unscaledTime - _began;
    // At t = 0.4 the sine is 1 and the finger stands at +220; at t = 1.2 it stands at -220.
    const float swing = static_cast<float>(std::sin(2.0 * std::numbers::pi * t / PERIOD));
    if (platform::RectTransform* rect = finger.Get())
        rect->SetAnchoredPosition({SWING * swing, rect->AnchoredPosition().y});
}

// Being disabled after showing counts as a started run, even if no Update saw the state leave
// start.
void TutorialHand::OnDisable() {
    if (_shownOnce) _runStarted = true;
}

} // namespace content
