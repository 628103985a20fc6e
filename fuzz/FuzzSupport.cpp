/*
 * Gives the fuzz targets their shared levels, scratch folder, file reading and property check. The
 * levels and the folder are function statics: the first call makes them, and later calls return
 * the same object.
 */
#include "fuzz/FuzzSupport.h"

#include "content/LevelLoader.h"
#include "content/MainScene.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fuzz {

namespace fs = std::filesystem;

const std::vector<content::LevelFile>& ShippedLevels() {
    // A fuzz target is one process fed input after input; what stays the same for all is read once.
    static const std::vector<content::LevelFile> levels = [] {
        content::LevelSetLoad set = content::LoadLevelSet(content::ShippedLevelsFolder());
        Require(set.errors.empty(), set.errors.empty() ? "" : set.errors.front());
        // A member of a local is not moved by a plain return, so the move spares a copy of all
        // levels.
        return std::move(set.levels);
    }();
    return levels;
}

const fs::path& ScratchFolder() {
    static const fs::path folder = [] {
        const fs::path path = fs::temp_directory_path() / ("bakeline-fuzz-" + std::to_string(::getpid()));
        // Process ids come round again, so an older folder of this name may still be there.
        fs::remove_all(path);
        fs::create_directories(path);
        std::atexit([] { fs::remove_all(ScratchFolder()); });
        return path;
    }();
    return folder;
}

void ClearScratchFolder() {
    for (const fs::directory_entry& entry : fs::directory_iterator(ScratchFolder()))
        fs::remove_all(entry.path());
}

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

void Require(bool holds, std::string_view what) {
    if (holds) return;
    // A string_view need not end in NUL, so its length is passed along.
    std::fprintf(stderr, "fuzz: property broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

} // namespace fuzz
