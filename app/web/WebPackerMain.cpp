// Makes what the page reads at its start when the web build is made, so the page neither bakes
// the font nor parses and checks the level files each time it opens. Built for node with the
// page's own compiler, so what it writes is exactly what the page would have made itself.
//   bakeline_web_packer font FONT.ttf OUT.atlas      the font's atlas
//   bakeline_web_packer levels FOLDER OUT.levels      the checked levels of FOLDER, compact
#include "content/CompactLevels.h"
#include "content/LevelLoader.h"
#include "render/model/FontAtlas.h"

#include <cstdio>
#include <string>

namespace {

bool PackFont(const std::string& font, const std::string& out, std::string& error) {
    render::FontAtlas atlas;
    return atlas.Load(font, error) && atlas.Save(out, error);
}

bool PackLevels(const std::string& folder, const std::string& out, std::string& error) {
    const content::LevelSetLoad levels = content::LoadLevelSet(folder);
    if (!levels.errors.empty()) {
        for (const std::string& e : levels.errors)
            error += (error.empty() ? "" : "\n") + e;
        return false;
    }
    return content::CompactLevels::Save(levels.levels, out, error);
}

} // namespace

int main(int argc, char** argv) {
    const std::string what = argc == 4 ? argv[1] : "";
    if (what != "font" && what != "levels") {
        std::fprintf(stderr,
                     "usage: bakeline_web_packer font FONT.ttf OUT.atlas | levels FOLDER OUT.levels\n");
        return 2;
    }
    std::string error;
    const bool packed =
        what == "font" ? PackFont(argv[2], argv[3], error) : PackLevels(argv[2], argv[3], error);
    if (!packed) {
        std::fprintf(stderr, "bakeline_web_packer: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
