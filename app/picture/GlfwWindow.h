#pragma once
#include "platform/core/Math.h"
#include "platform/input/Pointer.h"

#include <memory>
#include <string>
#include <vector>

struct GLFWwindow;

namespace app {

// A resizable, high-DPI aware window with a GLES 3.0 context. The left mouse button is the
// finger: its presses, moves and releases come out as pointer events in framebuffer pixels with
// the origin at the bottom-left. Esc or the close button asks it to close. P or Space pauses and
// resumes the game; a minimised window is paused too. While paused the finger is lifted and the
// mouse does nothing.
class GlfwWindow {
public:
    // nullptr with a message when there is no display or no GLES 3.0 context.
    static std::unique_ptr<GlfwWindow> Open(const char* title, int width, int height, std::string& error);
    ~GlfwWindow();
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    bool ShouldClose() const;
    void PollEvents();
    // Moves the pointer events since the last call into `out` (cleared first).
    void TakePointerEvents(std::vector<platform::PointerEvent>& out);
    glm::ivec2 FramebufferSize() const;
    void SwapBuffers();
    double Time() const;

    // Paused by the player or minimised. Pausing lifts a finger that is down (an Up event).
    bool Paused();
    bool Minimised() const;
    // Sleeps until something happens or the time is up (a paused window need not spin).
    void WaitEvents(double seconds);

private:
    explicit GlfwWindow(GLFWwindow* window);
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnCursor(GLFWwindow* window, double x, double y);
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    platform::Vec2 ToFramebuffer(double x, double y) const;

    GLFWwindow* _window;
    std::vector<platform::PointerEvent> _events;
    platform::Vec2 _fingerAt{0.0f};
    bool _held = false;
    bool _pauseAsked = false;
    bool _paused = false;
};

} // namespace app
