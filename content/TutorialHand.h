#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {
class LevelManager;
} // namespace game

namespace platform {
class RectTransform;
} // namespace platform

namespace content {

// On the first level's start screen, a finger that shows the drag that steers: it slides from side
// to side until the first run of the session starts, and is not shown again after that nor on later
// levels. Looks only: it reads the level index and moves its own object.
class TutorialHand final : public platform::Component {
public:
    static constexpr float SWING = 220.0f; // canvas units either side of the middle
    static constexpr float PERIOD = 1.6f;  // seconds per swing there and back

    platform::Ref<game::LevelManager> levels;
    platform::Ref<platform::RectTransform> finger; // the child that swings

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    bool _shownOnce = false;
    bool _runStarted = false;
    double _began = 0.0;
};

} // namespace content
