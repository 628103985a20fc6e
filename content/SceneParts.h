#pragma once
// What the builders of the main scene hand each other while the scene is made. Raw pointers are
// fine here: they live only as long as one call of the scene builder.
#include "game/player/PlayerMovementData.h"

#include <memory>

namespace platform {
class Button;
class Camera;
class GameObject;
class Text;
class Transform;
class World;
} // namespace platform

namespace game {
class CafeDelivery;
class CoinsManager;
class FinishRun;
class GameManager;
class IdleArcadeManager;
class LevelManager;
class ShopManager;
class Stacker;
class UiManager;
} // namespace game

namespace content {

struct SceneParts {
    explicit SceneParts(platform::World& w) : world(w) {}

    platform::World& world;
    std::shared_ptr<game::PlayerMovementData> movement = std::make_shared<game::PlayerMovementData>();

    // Managers.
    platform::GameObject* managers = nullptr;
    game::GameManager* gameManager = nullptr;
    game::UiManager* ui = nullptr;
    game::LevelManager* levels = nullptr;
    game::IdleArcadeManager* cafes = nullptr;
    game::ShopManager* shop = nullptr;
    game::CoinsManager* coins = nullptr;

    // The player and the camera.
    platform::GameObject* player = nullptr;
    platform::GameObject* body = nullptr;
    game::Stacker* stacker = nullptr;
    platform::Camera* camera = nullptr;

    // The screen-space UI.
    platform::GameObject* panels = nullptr;
    platform::GameObject* startScreen = nullptr;
    platform::GameObject* playScreen = nullptr;
    platform::GameObject* winScreen = nullptr;
    platform::GameObject* loseScreen = nullptr;
    platform::GameObject* shopScreen = nullptr;
    platform::GameObject* popUpPanel = nullptr;
    platform::GameObject* walletCounter = nullptr;
    platform::GameObject* sellButton = nullptr;
    platform::GameObject* claimButton = nullptr;
    platform::Text* levelLabel = nullptr;
    platform::Text* levelLabel2 = nullptr;

    // The finish area.
    platform::GameObject* finishLine = nullptr;
    platform::GameObject* finalBonus3 = nullptr;
    platform::GameObject* finishMoney = nullptr;
    platform::GameObject* finishHand = nullptr;
    game::FinishRun* finishRun = nullptr;
    platform::GameObject* zone1 = nullptr;
    platform::GameObject* zone2 = nullptr;
    game::CafeDelivery* cafeDelivery = nullptr;
};

} // namespace content
