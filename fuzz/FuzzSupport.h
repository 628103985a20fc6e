#pragma once
// What the fuzz targets share: the input as text, the shipped levels read once, a scratch folder
// of the process, and checks of properties that stop the run the way a crash does.
#include "content/LevelFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The shipped levels, read once per process: every input plays on the same ones.
const std::vector<content::LevelFile>& ShippedLevels();

// An empty folder of this process for files an input needs; emptied again by Clear.
const std::filesystem::path& ScratchFolder();
void ClearScratchFolder();

// The whole content of a file, or nothing when it cannot be read.
std::string FileBytes(const std::filesystem::path& file);

// A property every input must keep. Breaking it aborts, which the fuzzer keeps as a crash with
// the input that did it.
void Require(bool holds, std::string_view what);

} // namespace fuzz
