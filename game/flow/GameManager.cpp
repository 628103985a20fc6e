/*
 * Runs the current state's work again on every frame, so what a state switches on or off is
 * restored each frame while the state lasts. Update takes the state from the registered instance,
 * which OnEnable puts in place and resets to the start state. The start and playing states mirror
 * each other: one disables the player's controllers and the graphics collider, the other enables
 * them again. UiManager has to be registered before the first Update, because the start state
 * already calls it.
 */
#include "game/flow/GameManager.h"

#include "game/flow/Events.h"
#include "game/flow/UiManager.h"
#include "game/player/PlayerInputController.h"
#include "game/player/PlayerMovementController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace game {

GameManager* GameManager::Instance(platform::World& world) {
    return world.Instances().Get<GameManager>();
}

void GameManager::OnEnable() {
    GetWorld().Instances().Set(this);
    State = GameStatus::start;
}

void GameManager::Update() {
    switch (Instance(GetWorld())->State) {
    case GameStatus::start:
        Startt();
        break;
    case GameStatus::win:
        Win();
        break;
    case GameStatus::failed:
        Lose();
        break;
    case GameStatus::playing:
        player->GetComponent<PlayerInputController>()->SetEnabled(true);
        player->GetComponent<PlayerMovementController>()->SetEnabled(true);
        SetGraphicsCollider(true);
        // Rewritten on each playing frame, so a SwerveSpeed set elsewhere lasts only until the
        // next Update.
        movementData->SwerveSpeed = 1.0f;
        Playing();
        break;
    case GameStatus::finish:
        // Stops input only; the movement controller keeps the setting it had, whereas Win does the
        // reverse and disables movement only.
        player->GetComponent<PlayerInputController>()->SetEnabled(false);
        levelNumber2->SetActive(false);
        break;
    }
}

void GameManager::Startt() {
    Instance(GetWorld())->State = GameStatus::start;
    eventSystem->SetActive(true);
    UiManager::Instance(GetWorld())->StartUI();
    player->GetComponent<PlayerInputController>()->SetEnabled(false);
    player->GetComponent<PlayerMovementController>()->SetEnabled(false);
    SetGraphicsCollider(false);
    graphics->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    movementData->MovementSpeed = 5.0f;
    levelNumber2->SetActive(false);
    CustomEventSystem::Events::Of(GetWorld()).OnStartState.Invoke();
}

void GameManager::Playing() {
    State = GameStatus::playing;
    UiManager::Instance(GetWorld())->PlayingUI();
    levelNumber2->SetActive(true);
}

void GameManager::Win() {
    UiManager::Instance(GetWorld())->WinUi();
    player->GetComponent<PlayerMovementController>()->SetEnabled(false);
}

void GameManager::Lose() {
    UiManager::Instance(GetWorld())->LoseUi();
}

void GameManager::SetGraphicsCollider(bool enabled) {
    graphics->GetComponent<platform::BoxCollider>()->SetEnabled(enabled);
}

} // namespace game
