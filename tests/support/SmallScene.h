#pragma once
// A small scene: the managers, the screens, the camera, the player with its body, hand, stack
// holder and follow target, and level templates made of items placed along the track. The game's
// unit tests run on it; the full game scene is built by the main scene builder of content/.
#include "game/player/PlayerMovementData.h"
#include "platform/core/Math.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/World.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Camera;
class RecordingHaptics;
class Store;
class Text;
class Transform;
} // namespace platform

namespace game {
class GameManager;
class LevelManager;
class Stacker;
class UiManager;
} // namespace game

namespace content {

// An item with its six model slots; the two cake forms carry seven topping slots each.
// modelSlot picks the active look.
platform::ObjectTemplate ItemTemplate(int modelSlot = 0);

// A plain object with a name, for pop-ups and effects.
platform::ObjectTemplate MarkerTemplate(const std::string& name);

struct ItemPlacement {
    platform::Vec3 position{0.0f};
    int modelSlot = 0;
};

// A level: a root with a Level component, an end line at endLineZ, and items.
platform::ObjectTemplate LevelTemplate(std::string name, std::vector<ItemPlacement> items,
                                       float endLineZ = 120.0f);

class SmallScene {
public:
    static constexpr double DT = 1.0 / 60.0;

    explicit SmallScene(std::vector<platform::ObjectTemplate> levelTemplates,
                        platform::WorldServices services = platform::WorldServices::Quiet());

    platform::World world;
    std::shared_ptr<game::PlayerMovementData> movement = std::make_shared<game::PlayerMovementData>();
    game::GameManager* gameManager = nullptr;
    game::UiManager* ui = nullptr;
    game::LevelManager* levels = nullptr;
    game::Stacker* stacker = nullptr;
    platform::GameObject* player = nullptr;
    platform::GameObject* body = nullptr;
    platform::GameObject* hand = nullptr;
    platform::Transform* holder = nullptr;
    platform::Transform* followTarget = nullptr;
    platform::Camera* camera = nullptr;
    platform::Text* levelLabel = nullptr;
    platform::Text* levelLabel2 = nullptr;

    platform::RecordingHaptics& Haptics();
    platform::Store& GetStore();
    int32_t Money();
    size_t StackSize() const;

    void Step(int frames = 1, double dt = DT);
    void StepSeconds(double seconds, double dt = DT);
    // Starts the run as the start screen's control does.
    void StartRun();
    platform::GameObject& SpawnItem(platform::Vec3 position, int modelSlot = 0);

private:
    platform::GameObject& Build(platform::World& w, std::vector<platform::ObjectTemplate>& levelTemplates);
};

} // namespace content
