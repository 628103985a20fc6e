/*
 * Draws a world into an offscreen target and hands the picture back in memory or as a PNG. Open
 * builds the context, the renderer and the target in that order, and later draws reuse them; Write
 * is Draw followed by the encoding.
 */
#include "app/picture/OffscreenPictures.h"

#include "platform/scene/World.h"

#include <cstdio>

namespace app {

std::unique_ptr<OffscreenPictures> OffscreenPictures::Open(int width, int height, std::string& error,
                                                           std::string& warning) {
    std::unique_ptr<OffscreenPictures> pictures(new OffscreenPictures());
    // The context must be current before the renderer makes anything, and outlive it.
    pictures->_context = render::HeadlessContext::Create(error);
    if (pictures->_context == nullptr) return nullptr;
    // The target comes second because its sample count is read from the initialised renderer's
    // settings.
    if (!pictures->_renderer.Initialize(error) ||
        !pictures->_target.Create(width, height, pictures->_renderer.Settings().samples, error))
        return nullptr;
    if (!pictures->_renderer.FontProblem().empty())
        warning = pictures->_renderer.FontProblem() + "; pictures are drawn without text";
    return pictures;
}

std::unique_ptr<PictureMaker> OffscreenPictures::Make(int width, int height, std::string& error) {
    std::string warning;
    std::unique_ptr<OffscreenPictures> pictures = Open(width, height, error, warning);
    if (!warning.empty()) std::fprintf(stderr, "warning: %s\n", warning.c_str());
    return pictures;
}

render::PixelBuffer OffscreenPictures::Draw(platform::World& world) {
    // Another context may have become current since Open, so each draw claims its own first.
    _context->MakeCurrent();
    _target.Bind();
    _renderer.Render(world, {_target.Width(), _target.Height()});
    return _target.Read();
}

bool OffscreenPictures::Write(platform::World& world, const std::filesystem::path& file, std::string& error) {
    return Draw(world).WritePng(file.string(), error);
}

} // namespace app
