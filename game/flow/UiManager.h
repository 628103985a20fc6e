#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class GameObject;
}

namespace game {

// Shows the start, play, win and lose screens. Nothing here hides a screen but the start screen.
class UiManager final : public platform::Component {
public:
    platform::Ref<platform::GameObject> panels;
    platform::Ref<platform::GameObject> startScreen;
    platform::Ref<platform::GameObject> playScreen;
    platform::Ref<platform::GameObject> winScreen;
    platform::Ref<platform::GameObject> loseScreen;

    static UiManager* Instance(platform::World& world);

    void OnEnable() override;

    void StartUI();
    void PlayingUI();
    void WinUi();
    void LoseUi();
};

} // namespace game
