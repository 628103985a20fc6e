// bakeline: the game without a window (see app/headless/BakelineCli.h and the README).
#include "app/headless/BakelineCli.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return app::RunBakeline(argc, argv, {std::cin, std::cout, std::cerr});
}
