/*
 * Stops and restarts a run through the world's time scale. Pause saves the running scale and
 * writes zero, Resume writes the saved one back, and _paused makes a repeat of either do nothing.
 * Update holds the zero while paused; OnDisable goes through Resume, so hiding the object also
 * restarts the clock.
 */
#include "content/PauseSwitch.h"

#include "game/flow/GameManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace content {

bool PauseSwitch::Playing() const {
    const game::GameManager* gm = game::GameManager::Instance(GetWorld());
    return gm != nullptr && gm->State == game::GameStatus::playing;
}

void PauseSwitch::Pause() {
    if (_paused || !Playing()) return;
    platform::Time& time = GetWorld().GetTime();
    // Zero must not be saved, or Resume would leave the clock stopped: 0.5 is kept as 0.5, while 0
    // becomes 1.
    _scaleBefore = time.timeScale > 0.0f ? time.timeScale : 1.0f;
    time.timeScale = 0.0f;
    _paused = true;
    if (platform::GameObject* o = overlay.Get()) o->SetActive(true);
    if (platform::GameObject* b = pauseButton.Get()) b->SetActive(false);
}

void PauseSwitch::Resume() {
    if (!_paused) return;
    GetWorld().GetTime().timeScale = _scaleBefore;
    _paused = false;
    if (platform::GameObject* o = overlay.Get()) o->SetActive(false);
    if (platform::GameObject* b = pauseButton.Get()) b->SetActive(Playing());
}

PauseSwitch* PauseSwitch::Instance(platform::World& world) {
    return world.Instances().Get<PauseSwitch>();
}

void PauseSwitch::OnCreate() {
    GetWorld().Instances().Set(this);
}

void PauseSwitch::ShowHeld(bool held) {
    // During a pause the overlay belongs to Pause and Resume, so a call with held false must not
    // hide it.
    if (_paused) return;
    platform::GameObject* o = overlay.Get();
    const bool shown = held && Playing() && IsActiveAndEnabled();
    if (o != nullptr && o->ActiveSelf() != shown) o->SetActive(shown);
}

void PauseSwitch::OnEnable() {
    if (platform::GameObject* o = overlay.Get()) o->SetActive(false);
}

void PauseSwitch::Update() {
    if (_paused) {
        // Another hand on the clock (the page shown again) does not end the player's pause.
        GetWorld().GetTime().timeScale = 0.0f;
        return;
    }
    if (platform::GameObject* b = pauseButton.Get(); b != nullptr && b->ActiveSelf() != Playing())
        b->SetActive(Playing());
}

void PauseSwitch::OnDisable() {
    Resume();
}

} // namespace content
