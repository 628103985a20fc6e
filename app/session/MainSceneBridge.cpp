/*
 * Adapts the content library's level loader and scene builder to the types a game session works
 * with.
 */
#include "app/session/MainSceneBridge.h"

#include "content/LevelLoader.h"
#include "content/MainScene.h"

namespace app::scene {

std::filesystem::path LevelsFolder() {
    return content::ShippedLevelsFolder();
}

Levels LoadLevels(const std::filesystem::path& folder) {
    Levels levels;
    content::LevelSetLoad load = content::LoadLevelSet(folder);
    levels.files = std::move(load.levels);
    levels.errors = std::move(load.errors);
    // A folder that yields neither levels nor errors is itself turned into an error, so a caller
    // has to test only the errors.
    if (levels.files.empty() && levels.errors.empty())
        levels.errors.push_back("no levels in '" + folder.string() + "'");
    return levels;
}

GameSession::SceneBuilder MainScene(std::vector<content::LevelFile> levels) {
    return [levels = std::move(levels)](platform::World& world) {
        return content::BuildMainScene(world, levels);
    };
}

} // namespace app::scene
