#pragma once
// The levels in a compact binary form: written once from the checked level files when the browser
// build is made, read at the page's start without the JSON reader and its checks. Every value is
// kept exactly (floats as their bits), so a level read back is the level that was written.
#include "content/LevelLoader.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace content {

class CompactLevels {
public:
    static std::vector<uint8_t> Write(const std::vector<LevelFile>& levels);
    // The levels, or one message naming `name` and what is wrong with the bytes.
    static LevelSetLoad Read(const std::vector<uint8_t>& bytes, const std::string& name);
    static LevelSetLoad Load(const std::filesystem::path& file);
    static bool Save(const std::vector<LevelFile>& levels, const std::filesystem::path& file,
                     std::string& error);
};

} // namespace content
