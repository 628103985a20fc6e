/*
 * Registers one instance per world and shows the screens. The game manager calls these methods on
 * every frame of a state, so each one sets fixed active flags and a repeat gives the same result.
 */
#include "game/flow/UiManager.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace game {

UiManager* UiManager::Instance(platform::World& world) {
    return world.Instances().Get<UiManager>();
}

void UiManager::OnEnable() {
    GetWorld().Instances().Set(this);
}

void UiManager::StartUI() {
    panels->SetActive(true);
    startScreen->SetActive(true);
}

void UiManager::PlayingUI() {
    startScreen->SetActive(false);
    playScreen->SetActive(true);
}

void UiManager::WinUi() {
    panels->SetActive(true);
    winScreen->SetActive(true);
}

void UiManager::LoseUi() {
    panels->SetActive(true);
    loseScreen->SetActive(true);
}

} // namespace game
