#pragma once
#include "platform/core/Math.h"
#include "platform/input/Pointer.h"

#include <emscripten/html5.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

// The page the game runs in: a canvas with a WebGL 2 context, the finger on it (the first touch,
// or the left mouse button) and whether the page can be seen.
//
// Pointer events come out in drawing-buffer pixels with the origin at the bottom-left, like the
// desktop window's; the drawing buffer follows the canvas's size on the page times the device
// pixel ratio, so the picture stays sharp on high-density screens. Touches are taken from the
// page's touch events (their default actions, scrolling and the mouse events a browser makes up
// after a touch, are prevented).
class BrowserPage {
public:
    // nullptr with a message when the canvas is missing or has no WebGL 2.
    static std::unique_ptr<BrowserPage> Open(const std::string& canvasSelector, std::string& error);
    ~BrowserPage();
    BrowserPage(const BrowserPage&) = delete;
    BrowserPage& operator=(const BrowserPage&) = delete;

    // Sizes the drawing buffer to the canvas as laid out now; returns the size in pixels.
    glm::ivec2 FitDrawingBuffer();
    glm::ivec2 DrawingBufferSize() const { return _bufferSize; }
    // Drawing-buffer pixels per CSS pixel, as of the last fit.
    float PixelScale() const { return _scale; }

    // Moves the pointer events since the last call into `out` (cleared first).
    void TakePointerEvents(std::vector<platform::PointerEvent>& out);

    bool Hidden() const { return _hidden; }
    // Called when the page goes out of sight or is being left (tab switch, app switch, closing,
    // navigating away): the last chance to keep what the player did.
    void SetOnLeave(std::function<void()> onLeave) { _onLeave = std::move(onLeave); }
    // Called inside the handler of every touch and click: where sound may start (browsers let an
    // audio context run only from inside a gesture).
    void SetOnGesture(std::function<void()> onGesture) { _onGesture = std::move(onGesture); }
    // Runs the leave callback (the page's own listeners call it; public for them).
    void NotifyLeaving();

    // Milliseconds on the page's clock.
    static double Now();

private:
    BrowserPage(std::string selector, EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context);
    void Listen();
    platform::Vec2 ToBuffer(long clientX, long clientY) const;
    void Push(platform::PointerAction action, platform::Vec2 position);

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);

    std::string _selector;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context;
    glm::ivec2 _bufferSize{1};
    float _scale = 1.0f;
    platform::Vec2 _canvasOrigin{0.0f}; // the canvas's top-left corner on the page, CSS pixels
    std::vector<platform::PointerEvent> _events;
    long _touch = -1; // identifier of the touch that is the finger; -1 none
    bool _mouseHeld = false;
    bool _hidden = false;
    std::function<void()> _onLeave;
    std::function<void()> _onGesture;
};

} // namespace app
