#pragma once
#include <memory>
#include <string>

namespace render {

// A GLES 3.0 context without a display or window (EGL: Mesa's surfaceless platform, else the
// default display with a tiny pbuffer). Current on the creating thread while it lives; draw into
// an OffscreenTarget.
class HeadlessContext {
public:
    // nullptr with a message when no EGL display or GLES 3 context can be had.
    static std::unique_ptr<HeadlessContext> Create(std::string& error);
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    void MakeCurrent() const;
    // The driver's name of the renderer, e.g. for a test's log.
    std::string Description() const;

private:
    HeadlessContext() = default;
    bool Open(std::string& error);

    void* _display = nullptr;
    void* _context = nullptr;
    void* _surface = nullptr;
};

} // namespace render
