// Bakes the page's font atlas when the web build is made, so the page reads it instead of baking
// the font at every start. Built for node with the page's own compiler, so the atlas is exactly
// the one the page would have baked.
//   bakeline_font_baker FONT.ttf OUT.atlas
#include "render/FontAtlas.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bakeline_font_baker FONT.ttf OUT.atlas\n");
        return 2;
    }
    render::FontAtlas atlas;
    std::string error;
    if (!atlas.Load(argv[1], error) || !atlas.Save(argv[2], error)) {
        std::fprintf(stderr, "bakeline_font_baker: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
