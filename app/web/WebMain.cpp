// The game in a browser tab. The page (index.html) holds the canvas; the levels and the font are
// packed into the page's file system. For scripts and tests the page can ask for the state a
// player sees: Module.bakelineState() (see index.html).
#include "app/web/WebGame.h"

#include <cstdio>
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, BakelineShowProblem, (const char* text), {
    var message = UTF8ToString(text);
    var box = document.getElementById("problem");
    if (box) { box.textContent = message; box.hidden = false; }
});

EM_JS(void, BakelineExpose, (void* game), {
    Module.bakelineGame = game;
    if (Module.onBakelineReady) Module.onBakelineReady();
});
// clang-format on

namespace {

void Frame(void* game) {
    static_cast<app::WebGame*>(game)->Frame();
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* BakelineStateJson(void* game) {
    return static_cast<app::WebGame*>(game)->StateJson().c_str();
}

int main() {
    std::string error;
    std::unique_ptr<app::WebGame> game = app::WebGame::Start(app::WebPaths{}, error);
    if (game == nullptr) {
        std::fprintf(stderr, "bakeline: %s\n", error.c_str());
        BakelineShowProblem(("The game cannot start: " + error).c_str());
        return 1;
    }
    // The game lives as long as the page: main returns, the runtime stays, the loop goes on.
    app::WebGame* running = game.release();
    BakelineExpose(running);
    emscripten_set_main_loop_arg(&Frame, running, 0, EM_FALSE);
    return 0;
}
