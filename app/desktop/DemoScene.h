#pragma once
#include "content/SmallScene.h"
#include "platform/core/Math.h"

#include <vector>

namespace platform {
class GameObject;
class RectTransform;
} // namespace platform

namespace app {

// The small scene of the headless demo (its level of twelve items in pairs of lanes), dressed for
// the eye: the track and its pieces, the runner and the items with their meshes, a gate with its
// label, gain pop-ups, and the screens with the level, the money and the run's progress.
class DemoScene {
public:
    static constexpr double DT = content::SmallScene::DT;
    static constexpr float END_LINE_Z = 140.0f;

    DemoScene();

    platform::World& World() { return _scene.world; }
    content::SmallScene& Small() { return _scene; }
    const std::vector<content::ItemPlacement>& Items() const { return _items; }

    // What the start screen's tap does; the demo's start screen has no button yet.
    void Start();
    bool Started() const;
    // Moves a finger toward the lane of the next item ahead, as a player would.
    void Pilot();
    // Gives the level another fog colour.
    void SetFog(platform::Vec4 color);
    void Step(double dt = DT) { _scene.world.Step(dt); }

private:
    void DressTrack();
    void DressPlayer();
    void DressItems();
    void DressScreens();
    platform::GameObject& Piece(const char* name, const char* mesh, platform::Vec3 position,
                                platform::Vec3 scale);
    platform::GameObject& Label(platform::GameObject& parent, const char* text, platform::Vec2 size,
                                float fontSize, platform::Vec4 color);

    std::vector<content::ItemPlacement> _items;
    content::SmallScene _scene;
    platform::Vec2 _finger{0.0f};
    bool _fingerDown = false;
};

} // namespace app
