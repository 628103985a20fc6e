#pragma once
#include "app/headless/cli/PictureMaker.h"
#include "render/gl/HeadlessContext.h"
#include "render/gl/OffscreenTarget.h"
#include "render/gl/Renderer.h"

#include <memory>
#include <string>

namespace app {

// Pictures without a display: a headless GLES context (EGL surfaceless), the renderer and a target
// of a fixed size, made once and drawn into whenever a picture is asked for.
class OffscreenPictures final : public PictureMaker {
public:
    // nullptr with a message when no headless GLES 3 context can be had or the size is refused.
    // A missing font is not fatal: it is reported in `warning` and pictures have no text.
    static std::unique_ptr<OffscreenPictures> Open(int width, int height, std::string& error,
                                                   std::string& warning);
    // The same, as the command line's factory (a font warning goes to standard error).
    static std::unique_ptr<PictureMaker> Make(int width, int height, std::string& error);

    bool Write(platform::World& world, const std::filesystem::path& file, std::string& error) override;
    // Draws the world and keeps the picture in memory.
    render::PixelBuffer Draw(platform::World& world);

    const render::Renderer& GetRenderer() const { return _renderer; }
    std::string Description() const { return _context->Description(); }

private:
    OffscreenPictures() = default;

    std::unique_ptr<render::HeadlessContext> _context;
    render::Renderer _renderer;
    render::OffscreenTarget _target;
};

} // namespace app
