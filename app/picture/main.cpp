// bakeline: the game's command line, headless runs and the picture front ends (see the README).
#include "app/headless/cli/BakelineCli.h"
#include "app/picture/PictureCommands.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return app::RunBakeline(argc, argv, {std::cin, std::cout, std::cerr}, app::PictureExtensions());
}
