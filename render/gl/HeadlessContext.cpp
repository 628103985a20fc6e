/*
 * Opens an EGL display and an OpenGL ES 3 context that can draw with no window. Create builds the
 * object and hands over to Open, which picks a display, then a config, a context and, where the
 * driver needs one, a tiny surface, and ends by making the context current. Each handle is stored
 * as soon as it is obtained, so the destructor can undo an attempt that stopped halfway. GL calls
 * need the context to be current on the calling thread.
 */
#include "render/gl/HeadlessContext.h"

#include "render/gl/Gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <cstdio>
#include <cstring>

namespace render {

namespace {

// Pads to at least four hex digits, so 12289 becomes "0x3001".
std::string Hex(EGLint code) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%04x", static_cast<unsigned>(code));
    return text;
}

// Matches whole words in a space-separated list. A plain strstr would also accept a name that is
// just the start of a longer one, so a hit followed by '_' is passed over and the search goes on
// one character later. A null list counts as empty.
bool HasExtension(const char* list, const char* name) {
    if (list == nullptr) return false;
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name)) {
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

EGLDisplay SurfacelessDisplay() {
    // With no display EGL reports the client extensions, or null where it has none to report;
    // HasExtension takes null as a no.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
    // Extension entry points are fetched at run time, because the EGL library need not export them
    // for linking.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

} // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::Create(std::string& error) {
    // The constructor is private, which rules out std::make_unique. If Open fails, leaving this
    // scope destroys the half-opened object.
    std::unique_ptr<HeadlessContext> context(new HeadlessContext());
    if (!context->Open(error)) return nullptr;
    return context;
}

bool HeadlessContext::Open(std::string& error) {
    EGLDisplay display = SurfacelessDisplay();
    bool surfaceless = display != EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    // The default display is tried both when the surfaceless platform is absent and when it exists
    // but will not initialise.
    if (!surfaceless || eglInitialize(display, &major, &minor) != EGL_TRUE) {
        surfaceless = false;
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) != EGL_TRUE) {
            error = "EGL: no display to render without a window (error " + Hex(eglGetError()) +
                    "); is Mesa's EGL installed (libegl-mesa0)?";
            return false;
        }
    }
    // Stored before the next steps can fail, since the destructor does nothing while _display is
    // null.
    _display = display;
    // The bound API is per-thread state, and eglCreateContext makes a context for whichever API is
    // bound.
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        error = "EGL: the display offers no OpenGL ES";
        return false;
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The result is not checked: count starts at 0 and a failed call leaves it there, so failure
    // and "no match" take the same branch below.
    eglChooseConfig(display, configAttributes, &config, 1, &count);
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (count == 0) {
        // The surfaceless platform may have no configs at all; a context without one is fine there.
        if (!HasExtension(extensions, "EGL_KHR_no_config_context")) {
            error = "EGL: no GLES 3 configuration on this display";
            return false;
        }
        config = EGL_NO_CONFIG_KHR;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = "EGL: the driver gives no OpenGL ES 3.0 context (error " + Hex(eglGetError()) + ")";
        return false;
    }
    _context = context;
    EGLSurface surface = EGL_NO_SURFACE;
    // A pbuffer needs a real config, so it is made when there is one and the driver cannot bind a
    // context without a surface. One pixel is enough, as pictures go into a framebuffer object.
    if (!HasExtension(extensions, "EGL_KHR_surfaceless_context") && config != EGL_NO_CONFIG_KHR) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        _surface = surface;
    }
    if (eglMakeCurrent(display, surface, surface, context) != EGL_TRUE) {
        error = "EGL: the context cannot be made current (error " + Hex(eglGetError()) + ")";
        return false;
    }
    return true;
}

HeadlessContext::~HeadlessContext() {
    if (_display == nullptr) return;
    // Unbound first, because EGL puts off destroying a surface or context that is still current.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_surface != nullptr) eglDestroySurface(_display, _surface);
    if (_context != nullptr) eglDestroyContext(_display, _context);
    // The display is shared by every context of the process; it is left initialised.
    eglReleaseThread();
}

void HeadlessContext::MakeCurrent() const {
    eglMakeCurrent(_display, _surface, _surface, _context);
}

std::string HeadlessContext::Description() const {
    // glGetString gives null when no context is current; that part then reads "?".
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer != nullptr ? renderer : "?") + ", " + (version != nullptr ? version : "?");
}

} // namespace render
