#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class GameObject;
class World;
} // namespace platform

namespace content {

// The pause of a run, for a finger as for a mouse: the HUD's pause button stops the world's clock
// and shows the overlay, the overlay's resume button starts the clock again. The clock stops the way
// the window's visibility stops it, by the world's time scale: every move, tween, timer and particle
// reads the scaled frame time, so the run stands still while the UI still takes presses, and on the
// resume it goes on from the very frame it stopped at. The pause button shows only while a run is
// being played.
class PauseSwitch final : public platform::Component {
public:
    platform::Ref<platform::GameObject> pauseButton;
    platform::Ref<platform::GameObject> overlay;

    static PauseSwitch* Instance(platform::World& world);

    bool Paused() const { return _paused; }
    void Pause();
    void Resume();
    // A front end that holds the whole frame still (a window paused by a key, or minimised) shows
    // the overlay meanwhile, so the still picture says why; nothing else changes.
    void ShowHeld(bool held);

    void OnCreate() override;
    void OnEnable() override;
    void Update() override;
    // The HUD hidden: a run never stays stopped behind another screen.
    void OnDisable() override;

private:
    bool Playing() const;

    bool _paused = false;
    float _scaleBefore = 1.0f;
};

} // namespace content
