#pragma once
#include "game/flow/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace platform {
class GameObject;
class Text;
} // namespace platform

namespace game {

class Level;

// Builds the current level from its template, shows its number, and keeps the index in the store
// so that the player continues where they stopped.
class LevelManager final : public platform::Component {
public:
    static constexpr const char* INDEX_KEY = "index-level";

    platform::Ref<platform::Text> levelNumber;
    platform::Ref<platform::Text> levelNumber2;
    CustomEventSystem::Event<Level*, int32_t> LevelChanged;
    // The level templates in play order (scene data).
    std::vector<platform::ObjectTemplate> levels;
    int32_t _indexLevel = 0;
    int32_t _indexLevel2 = 0;

    void OnCreate() override;

    void LoadLevel(int32_t index);
    void LoadNextLevel();
    void RestartLevel();
    void DestroyLevel();
    void LevelNumber();
    void LevelNumber2();

    platform::GameObject* CurrentLevel() const { return _currentLevel.Get(); }

private:
    void IncreaseIndex();
    int32_t LastIndex() const { return static_cast<int32_t>(levels.size()) - 1; }

    platform::Ref<platform::GameObject> _currentLevel;
};

} // namespace game
