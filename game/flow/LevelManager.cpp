#include "game/flow/LevelManager.h"

#include "game/flow/Level.h"
#include "platform/core/Assert.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"

#include <string>

namespace game {

void LevelManager::OnCreate() {
    _indexLevel = GetWorld().GetStore().GetInt(INDEX_KEY, 0);
    LoadLevel(_indexLevel);
}

void LevelManager::LoadLevel(int32_t /*index: every caller passes _indexLevel*/) {
    BAKELINE_ASSERT(!levels.empty(), "LevelManager.levels holds no level template");
    // A stored index outside the templates (templates removed since it was saved, or a damaged
    // value) builds the nearest template, and that index is what gets stored.
    if (_indexLevel > LastIndex()) _indexLevel = LastIndex();
    if (_indexLevel < 0) _indexLevel = 0;

    platform::GameObject& instance = GetWorld().Instantiate(levels[static_cast<size_t>(_indexLevel)]);
    _currentLevel = &instance;
    Level* level = instance.GetComponent<Level>();
    if (LevelChanged.ListenerCount() > 0) LevelChanged.Invoke(level, _indexLevel);

    LevelNumber();
    LevelNumber2();
}

void LevelManager::LoadNextLevel() {
    if (_indexLevel < LastIndex()) ++_indexLevel;
    LoadLevel(_indexLevel);
}

void LevelManager::RestartLevel() {
    LoadLevel(_indexLevel);
}

void LevelManager::DestroyLevel() {
    if (platform::GameObject* level = _currentLevel.Get()) GetWorld().Destroy(level);
    _currentLevel.Reset();
}

void LevelManager::LevelNumber() {
    levelNumber->text = "LEVEL" + std::to_string(_indexLevel);
    GetWorld().GetStore().SetInt(INDEX_KEY, _indexLevel);
}

void LevelManager::LevelNumber2() {
    _indexLevel2 = _indexLevel + 1;
    levelNumber2->text = "Lvl." + std::to_string(_indexLevel2);
}

void LevelManager::IncreaseIndex() {
    if (_indexLevel < LastIndex()) ++_indexLevel;
}

} // namespace game
