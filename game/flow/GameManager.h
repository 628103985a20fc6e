#pragma once
#include "game/flow/GameStatus.h"
#include "game/player/PlayerMovementData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Material.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Ref.h"

#include <memory>
#include <vector>

namespace platform {
class GameObject;
class Transform;
} // namespace platform

namespace game {

// The game state machine. Every frame it re-applies the work of the current state rather than
// reacting to transitions; it also carries the scene references that several parts of the game
// reach through it.
class GameManager final : public platform::Component {
public:
    std::shared_ptr<PlayerMovementData> movementData;
    GameStatus State = GameStatus::start;
    platform::Ref<platform::GameObject> levelNumber2;
    platform::Ref<platform::GameObject> player;
    platform::Ref<platform::GameObject> graphics;
    platform::Ref<platform::GameObject> hand;
    platform::Ref<platform::GameObject> eventSystem;
    platform::Ref<platform::GameObject> cafe1;
    platform::Ref<platform::GameObject> cafe2;
    platform::ObjectTemplate moneyForSell;
    platform::Ref<platform::Transform> parentPanels;
    platform::ObjectTemplate moneyOnFinish1Cafe20;
    platform::ObjectTemplate moneyOnFinish1Cafe40;
    platform::ObjectTemplate moneyOnFinish1Cafe60;
    platform::ObjectTemplate moneyOnFinish2Cafe40;
    platform::ObjectTemplate moneyOnFinish2Cafe80;
    platform::ObjectTemplate moneyOnFinish2Cafe120;
    platform::Ref<platform::GameObject> fog;
    std::vector<platform::Material> fogMaterial;

    static GameManager* Instance(platform::World& world);

    void OnEnable() override;
    void Update() override;

    void Startt();
    void Playing();
    void Win();
    void Lose();

private:
    void SetGraphicsCollider(bool enabled);
};

} // namespace game
