#pragma once
// The maker's tools for level files: a check of a whole level folder (every fault of every file,
// the loader's and the design rules'), and a top-down map picture of one level with its pieces
// drawn and labelled. The command line calls them for `bakeline levels check | map`.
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

// Draws the level seen from above into a PNG: the track from its start place to the end line with every
// piece drawn and labelled, the start place, and a legend. False with a message on failure (the
// font or the file cannot be used); nothing is written then.
bool DrawLevelMap(const LevelFile& level, const std::filesystem::path& png, std::string& error);

} // namespace content
