#pragma once
// The maker's tool for level files: a check of a whole level folder (every fault of every file,
// the loader's and the design rules'). The command line calls it for `bakeline levels check`; the
// map pictures of `levels map` are drawn in app/levelmaps.
#include "content/LevelFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace content {

// A careful run keeps every item it collects: with no more items than this on a level it reaches
// the trays with a stack they can take.
constexpr int MAX_ITEMS_PER_LEVEL = 20;

// Every fault of the level set in the folder (its index.json and each file it names), one line each,
// naming the file and the field. Empty when the set is sound; a caller exits non-zero otherwise.
std::vector<std::string> CheckLevels(const std::filesystem::path& folder);

// The design rules on one loaded level: at most MAX_ITEMS_PER_LEVEL items, items clear of every
// piece, a free lane past every obstacle (a moving one blocks all of its sweep) and pit, gates at one place
// not overlapping, and decorations with meshes the renderer has.
std::vector<std::string> CheckLevelDesign(const LevelFile& level);

} // namespace content
