#pragma once
#include "app/session/GameSession.h"
#include "app/web/BrowserPage.h"
#include "platform/input/Pointer.h"
#include "render/gl/Renderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace app {

// Where the web build finds what it packs into the page's file system.
struct WebPaths {
    std::string canvas = "#canvas";
    std::string levels = "/data/levels.compact";       // checked and packed when the page is built
    std::string font = "/fonts/DejaVuSans-Bold.atlas"; // baked when the page is built
};

// The game in a browser tab: the main scene over the shipped levels on the save in the page's
// storage, drawn on the page's canvas and played with the finger on it. One Frame per animation
// frame; nothing advances while the page is hidden, and the first frame after it shows again
// counts no time, so a tab left in the background for an hour does not come back a frame late.
class WebGame {
public:
    // nullptr with a message when the levels, the canvas or WebGL 2 cannot be had.
    static std::unique_ptr<WebGame> Start(const WebPaths& paths, std::string& error);

    void Frame();
    // What a player sees (the driver's state) and the page's own figures, as JSON text; the
    // pressable buttons come with their centres in CSS pixels of the canvas, for scripted taps.
    const std::string& StateJson();

private:
    WebGame(SessionSetup setup, std::unique_ptr<BrowserPage> page, render::RenderSettings settings);
    void Leave();

    GameSession _session;
    std::unique_ptr<BrowserPage> _page;
    render::Renderer _renderer;
    std::vector<platform::PointerEvent> _events;
    double _lastMs = 0.0;
    bool _paused = true; // until the first frame has read the clock
    int64_t _pausedFrames = 0;
    bool _resuming = false;
    double _resumeStep = 0.0; // seconds the first frame after the last pause stepped
    bool _drawn = false;      // the first frame has been drawn
    std::string _stateText;
};

} // namespace app
