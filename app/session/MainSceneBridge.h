#pragma once
// The game's real scene and levels, as the command line plays them.
#include "app/session/GameSession.h"
#include "content/LevelFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace app::scene {

// The folder the shipped levels are read from.
std::filesystem::path LevelsFolder();

struct Levels {
    std::vector<content::LevelFile> files; // empty when there are errors
    std::vector<std::string> errors;
};
Levels LoadLevels(const std::filesystem::path& folder);

// Builds the main scene from the levels; returns its wiring problems.
GameSession::SceneBuilder MainScene(std::vector<content::LevelFile> levels);

} // namespace app::scene
