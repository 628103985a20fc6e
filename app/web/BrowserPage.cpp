/*
 * Owns the WebGL 2 context of a canvas and turns the browser's touch and mouse callbacks into the
 * events of a single pointer, in drawing buffer pixels. Open creates the context, registers the
 * callbacks with the raw page pointer and measures the canvas. The callbacks queue events, placed
 * with the origin and scale of the last FitDrawingBuffer, until TakePointerEvents collects them.
 * Hiding or leaving the page is reported through NotifyLeaving.
 */
#include "app/web/BrowserPage.h"

#include <algorithm>
#include <cmath>
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// clang-format off
// The canvas's top-left corner in CSS pixels of the viewport (what a pointer's clientX/Y count from).
EM_JS(void, BakelineCanvasOrigin, (const char* selector, double* x, double* y), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var rect = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0 };
    HEAPF64[x >> 3] = rect.left;
    HEAPF64[y >> 3] = rect.top;
});

// The page lifecycle's last word: html5.h has visibility but no pagehide, which is what a
// closing tab or a navigation on a phone reliably sends.
EM_JS(void, BakelineListenPageHide, (void* page), {
    Module.bakelinePageHide = function() { Module._BakelinePageLeaving(page); };
    window.addEventListener("pagehide", Module.bakelinePageHide);
});

// removeEventListener needs the very function object that was added, so it is kept on Module.
// There is one slot for it, which serves one page at a time.
EM_JS(void, BakelineStopPageHide, (), {
    if (Module.bakelinePageHide) window.removeEventListener("pagehide", Module.bakelinePageHide);
    Module.bakelinePageHide = null;
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void BakelinePageLeaving(void* page) {
    // The pointer has travelled through JavaScript as a plain number, so the page must still be
    // alive. The destructor removes the listener for that reason.
    static_cast<app::BrowserPage*>(page)->NotifyLeaving();
}

namespace app {

std::unique_ptr<BrowserPage> BrowserPage::Open(const std::string& canvasSelector, std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // The renderer draws with WebGL 2's core alone; turning every extension on costs the start.
    attributes.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(canvasSelector.c_str(), &attributes);
    // The handle is positive on success; zero or a negative error code means there is no context,
    // and the code goes into the message.
    if (context <= 0) {
        error = "no WebGL 2 context on the canvas '" + canvasSelector + "' (error " +
                std::to_string(context) + "); this browser or device cannot show the game";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<BrowserPage> page(new BrowserPage(canvasSelector, context));
    // A canvas the page has already sized keeps its drawing buffer: setting the size again, even
    // to the same, would make the browser allocate it anew.
    int width = 0, height = 0;
    if (emscripten_get_canvas_element_size(canvasSelector.c_str(), &width, &height) ==
        EMSCRIPTEN_RESULT_SUCCESS)
        page->_bufferSize = {std::max(1, width), std::max(1, height)};
    page->Listen();
    // Sets the origin and scale ToBuffer relies on before the first pointer event is handled.
    page->FitDrawingBuffer();
    return page;
}

BrowserPage::BrowserPage(std::string selector, EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context)
    : _selector(std::move(selector)), _context(context) {}

// A null callback unregisters the one set before. Each registration made in Listen needs its
// counterpart here, or the browser would go on calling with a pointer to a destroyed page.
BrowserPage::~BrowserPage() {
    const char* canvas = _selector.c_str();
    emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    BakelineStopPageHide();
    emscripten_webgl_destroy_context(_context);
}

void BrowserPage::Listen() {
    const char* canvas = _selector.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_FALSE, &BrowserPage::OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_FALSE, &BrowserPage::OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_FALSE, &BrowserPage::OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, &BrowserPage::OnTouch);
    // A drag that leaves the canvas goes on until the button is let go, as in the desktop window.
    emscripten_set_mousedown_callback(canvas, this, EM_FALSE, &BrowserPage::OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &BrowserPage::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &BrowserPage::OnMouse);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &BrowserPage::OnVisibility);
    BakelineListenPageHide(this);
    // The callback reports changes only, so a page opened in a background tab has to ask for its
    // state once.
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        _hidden = visibility.hidden != 0;
}

glm::ivec2 BrowserPage::FitDrawingBuffer() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(_selector.c_str(), &cssWidth, &cssHeight);
    // The lower bound keeps a page zoomed far out from shrinking the buffer any further.
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
    // 390 by 844 CSS pixels at a ratio of 3 give a buffer of 1170 by 2532. A canvas without layout
    // measures 0 and still gets 1 by 1.
    const glm::ivec2 wanted(std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                            std::max(1, static_cast<int>(std::lround(cssHeight * ratio))));
    if (wanted != _bufferSize) {
        emscripten_set_canvas_element_size(_selector.c_str(), wanted.x, wanted.y);
        _bufferSize = wanted;
    }
    // Taken from the rounded width, so the canvas's right edge falls exactly on the buffer's.
    // ToBuffer uses it for both axes.
    _scale = cssWidth > 0.0 ? static_cast<float>(wanted.x / cssWidth) : static_cast<float>(ratio);
    double left = 0.0, top = 0.0;
    // Read on each call, even when the size is unchanged, because scrolling or a new layout can
    // move the canvas.
    BakelineCanvasOrigin(_selector.c_str(), &left, &top);
    _canvasOrigin = {static_cast<float>(left), static_cast<float>(top)};
    return _bufferSize;
}

// Whatever out held is dropped. Clearing it before the swap leaves the queue empty, and the two
// vectors trade their storage instead of allocating anew.
void BrowserPage::TakePointerEvents(std::vector<platform::PointerEvent>& out) {
    out.clear();
    out.swap(_events);
}

double BrowserPage::Now() {
    return emscripten_get_now();
}

void BrowserPage::NotifyLeaving() {
    if (_onLeave) _onLeave();
}

// The result counts y from the bottom. With the origin at (10, 20), scale 2 and a buffer 600 high,
// client (60, 120) is (50, 100) on the canvas and (100, 400) in the buffer.
platform::Vec2 BrowserPage::ToBuffer(long clientX, long clientY) const {
    const platform::Vec2 css =
        platform::Vec2(static_cast<float>(clientX), static_cast<float>(clientY)) - _canvasOrigin;
    return {css.x * _scale, static_cast<float>(_bufferSize.y) - css.y * _scale};
}

void BrowserPage::Push(platform::PointerAction action, platform::Vec2 position) {
    _events.push_back({action, position});
}

EM_BOOL BrowserPage::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto* page = static_cast<BrowserPage*>(self);
    // Browsers count the end of a touch, not its start, as a user gesture, and what they allow
    // only on a gesture has to be started inside the event's callback.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND && page->_onGesture) page->_onGesture();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also holds fingers that are down but did not cause this event.
        if (!touch.isChanged) continue;
        const platform::Vec2 position = page->ToBuffer(touch.clientX, touch.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // The first finger down is the finger; others are ignored until it lifts.
            if (page->_touch != -1 || page->_mouseHeld) continue;
            page->_touch = touch.identifier;
            page->Push(platform::PointerAction::Down, position);
        } else if (touch.identifier == page->_touch) {
            // A cancelled touch gets no touchend, so it counts as a lift; otherwise _touch would
            // stay set and block later fingers and the mouse.
            const bool lifted = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
            page->Push(lifted ? platform::PointerAction::Up : platform::PointerAction::Move, position);
            if (lifted) page->_touch = -1;
        }
    }
    return EM_TRUE; // no scrolling, zooming or made-up mouse events
}

EM_BOOL BrowserPage::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto* page = static_cast<BrowserPage*>(self);
    // While a finger is followed the mouse is ignored, just as OnTouch refuses a new finger while
    // the mouse is held. The queue thus never mixes two pointers.
    if (page->_touch != -1) return EM_FALSE;
    const platform::Vec2 position = page->ToBuffer(event->clientX, event->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        // Comes before the button test, so a press of any mouse button counts as a gesture, though
        // only the main one (0) draws a pointer event.
        if (page->_onGesture) page->_onGesture();
        if (event->button != 0 || page->_mouseHeld) return EM_FALSE;
        page->_mouseHeld = true;
        page->Push(platform::PointerAction::Down, position);
        return EM_TRUE;
    }
    if (!page->_mouseHeld) return EM_FALSE; // a mouse that is not pressed is no finger
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        // Letting go of another button does not end the drag.
        if (event->button != 0) return EM_FALSE;
        page->_mouseHeld = false;
        page->Push(platform::PointerAction::Up, position);
        return EM_FALSE;
    }
    page->Push(platform::PointerAction::Move, position);
    // Moves and releases are heard on the whole window, so they are left unconsumed for the rest
    // of the page.
    return EM_FALSE;
}

EM_BOOL BrowserPage::OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* self) {
    auto* page = static_cast<BrowserPage*>(self);
    page->_hidden = event->hidden != 0;
    // On a phone, being hidden may be the last thing a page hears. Closing a tab can send pagehide
    // as well, so _onLeave has to bear being called twice.
    if (page->_hidden) page->NotifyLeaving();
    return EM_FALSE;
}

} // namespace app
