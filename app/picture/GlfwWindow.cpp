/*
 * Turns GLFW's window and callbacks into a queue of pointer events and a pause state that a game
 * loop reads once per frame. The static callbacks run inside PollEvents or WaitEvents, find their
 * object through the window's user pointer, and append to _events or flip _pauseAsked. Paused then
 * settles the pause and may append an Up, so it belongs between PollEvents and TakePointerEvents,
 * which empties the queue. Open starts GLFW and the destructor shuts it down for the whole
 * process, so destroying one window would end any other.
 */
#include "app/picture/GlfwWindow.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

namespace app {

namespace {

// Tries the EGL path first (the same driver as the headless pictures), then the platform's own.
GLFWwindow* CreateWithContext(const char* title, int width, int height) {
    for (int api : {GLFW_EGL_CONTEXT_API, GLFW_NATIVE_CONTEXT_API}) {
        // Hints stay set between attempts, so each pass starts from the defaults before asking for
        // its own kind of context.
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
        glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
        glfwWindowHint(GLFW_SAMPLES, 4);
        if (GLFWwindow* window = glfwCreateWindow(width, height, title, nullptr, nullptr)) return window;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<GlfwWindow> GlfwWindow::Open(const char* title, int width, int height, std::string& error) {
    if (glfwInit() != GLFW_TRUE) {
        const char* description = nullptr;
        glfwGetError(&description);
        error = std::string("no display to open a window on (") +
                (description != nullptr ? description : "GLFW could not start") + ")";
        return nullptr;
    }
    GLFWwindow* window = CreateWithContext(title, width, height);
    if (window == nullptr) {
        const char* description = nullptr;
        // After two failed attempts this is the last error GLFW recorded. The text belongs to
        // GLFW, so it is copied into the message before glfwTerminate.
        glfwGetError(&description);
        error = std::string("no window with an OpenGL ES 3.0 context (") +
                (description != nullptr ? description : "unknown reason") + ")";
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent(window);
    // Acts on the current context, so it must follow the call above.
    glfwSwapInterval(1);
    std::unique_ptr<GlfwWindow> result(new GlfwWindow(window));
    // The callbacks use this pointer without a check, so it is set before they are registered. It
    // stays valid because the object lives on the heap and cannot be copied.
    glfwSetWindowUserPointer(window, result.get());
    glfwSetMouseButtonCallback(window, &GlfwWindow::OnMouseButton);
    glfwSetCursorPosCallback(window, &GlfwWindow::OnCursor);
    glfwSetKeyCallback(window, &GlfwWindow::OnKey);
    return result;
}

GlfwWindow::GlfwWindow(GLFWwindow* window) : _window(window) {}

GlfwWindow::~GlfwWindow() {
    glfwDestroyWindow(_window);
    glfwTerminate();
}

bool GlfwWindow::ShouldClose() const {
    return glfwWindowShouldClose(_window) == GLFW_TRUE;
}

void GlfwWindow::PollEvents() {
    glfwPollEvents();
}

void GlfwWindow::TakePointerEvents(std::vector<platform::PointerEvent>& out) {
    out.clear();
    out.swap(_events);
}

glm::ivec2 GlfwWindow::FramebufferSize() const {
    glm::ivec2 size(0);
    glfwGetFramebufferSize(_window, &size.x, &size.y);
    return size;
}

void GlfwWindow::SwapBuffers() {
    glfwSwapBuffers(_window);
}

double GlfwWindow::Time() const {
    return glfwGetTime();
}

bool GlfwWindow::Minimised() const {
    return glfwGetWindowAttrib(_window, GLFW_ICONIFIED) == GLFW_TRUE;
}

// Compares the wanted state with the last settled one and acts only on a change, so repeated calls
// queue no second Up. The callbacks test _paused, so a pause key takes effect here, not at the
// moment it is pressed.
bool GlfwWindow::Paused() {
    const bool paused = _pauseAsked || Minimised();
    if (paused == _paused) return paused;
    _paused = paused;
    if (paused && _held) {
        // With _held cleared, the button's real release is ignored even after play resumes; only a
        // new press puts the finger down again.
        _held = false;
        _events.push_back({platform::PointerAction::Up, _fingerAt});
    }
    glfwSetWindowTitle(_window, paused ? "Bakeline (paused: P to play on)" : "Bakeline");
    return paused;
}

void GlfwWindow::WaitEvents(double seconds) {
    glfwWaitEventsTimeout(seconds);
}

platform::Vec2 GlfwWindow::ToFramebuffer(double x, double y) const {
    // Cursor positions are in window coordinates (top-left origin); on high-DPI screens the
    // framebuffer has more pixels than the window has units.
    int windowWidth = 1, windowHeight = 1, framebufferWidth = 1, framebufferHeight = 1;
    glfwGetWindowSize(_window, &windowWidth, &windowHeight);
    glfwGetFramebufferSize(_window, &framebufferWidth, &framebufferHeight);
    const float sx =
        windowWidth > 0 ? static_cast<float>(framebufferWidth) / static_cast<float>(windowWidth) : 1.0f;
    const float sy =
        windowHeight > 0 ? static_cast<float>(framebufferHeight) / static_cast<float>(windowHeight) : 1.0f;
    // The y axis is flipped after scaling. With a 540 x 960 window on a 1080 x 1920 framebuffer,
    // the cursor at (100, 200) becomes (200, 1920 - 400) = (200, 1520).
    return {static_cast<float>(x) * sx, static_cast<float>(framebufferHeight) - static_cast<float>(y) * sy};
}

void GlfwWindow::OnMouseButton(GLFWwindow* window, int button, int action, int /*mods*/) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window));
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(window, &x, &y);
    const platform::Vec2 p = self->ToFramebuffer(x, y);
    if (self->_paused) return;
    // A release of a press made before a pause, or outside the window, is no finger.
    if (action != GLFW_PRESS && !self->_held) return;
    self->_held = action == GLFW_PRESS;
    // Remembered so that a pause can lift the finger where it was last seen.
    self->_fingerAt = p;
    self->_events.push_back(
        {action == GLFW_PRESS ? platform::PointerAction::Down : platform::PointerAction::Up, p});
}

void GlfwWindow::OnCursor(GLFWwindow* window, double x, double y) {
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window));
    if (!self->_held || self->_paused) return; // a finger that is not down does not move
    self->_fingerAt = self->ToFramebuffer(x, y);
    self->_events.push_back({platform::PointerAction::Move, self->_fingerAt});
}

void GlfwWindow::OnKey(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
    // Key repeats stop here too; otherwise holding P would keep switching the pause.
    if (action != GLFW_PRESS) return;
    if (key == GLFW_KEY_ESCAPE) glfwSetWindowShouldClose(window, GLFW_TRUE);
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window));
    if (key == GLFW_KEY_P || key == GLFW_KEY_SPACE) self->_pauseAsked = !self->_pauseAsked;
}

} // namespace app
