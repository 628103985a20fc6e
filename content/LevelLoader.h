#pragma once
// Reads level files and checks every field. A bad file gives one message per fault, each naming
// the file, the field and what was expected; nothing half-read is ever played.
#include "content/LevelFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace content {

struct LevelLoad {
    std::optional<LevelFile> level; // empty when there are errors
    std::vector<std::string> errors;
};

struct LevelSetLoad {
    std::vector<LevelFile> levels; // empty when any file has errors
    std::vector<std::string> errors;
};

// Where the run of level i starts (world z); the track must reach from there to its end line.
float StartZOfLevel(int index);

// Parses one level from JSON text. fileName is used in the messages; startZ is where the run begins.
LevelLoad ParseLevel(const std::string& text, const std::string& fileName, float startZ);
LevelLoad LoadLevelFile(const std::filesystem::path& path, float startZ);

struct LevelIndex {
    // The file names in play order; one the index may not name (outside the folder, not a name)
    // is left empty, in its place, with its fault in errors.
    std::vector<std::string> files;
    std::vector<std::string> errors;
};
// Parses index.json, {"levels": ["level01.json", ...]}; fileName is used in the messages.
LevelIndex ParseLevelIndex(const std::string& text, const std::string& fileName);
LevelIndex LoadLevelIndex(const std::filesystem::path& folder);
// Reads index.json of the folder (a list of file names in play order) and every level it names.
LevelSetLoad LoadLevelSet(const std::filesystem::path& folder);

} // namespace content
