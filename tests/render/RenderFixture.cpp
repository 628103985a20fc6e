/*
 * Owns the static context and renderer that a suite's tests share, and turns a world into pixels.
 * When either cannot be set up the renderer stays null, which is what SetUp tests to skip.
 */
#include "RenderFixture.h"

#include "render/gl/OffscreenTarget.h"

namespace rendertest {

std::unique_ptr<render::HeadlessContext> RenderFixture::_context;
std::unique_ptr<render::Renderer> RenderFixture::_renderer;
std::string RenderFixture::_problem;

void RenderFixture::SetUpTestSuite() {
    _context = render::HeadlessContext::Create(_problem);
    if (_context == nullptr) return;
    _renderer = std::make_unique<render::Renderer>();
    if (!_renderer->Initialize(_problem)) _renderer.reset();
}

void RenderFixture::TearDownTestSuite() {
    // The renderer goes first, so that the context still exists while the renderer is destroyed.
    _renderer.reset();
    _context.reset();
}

void RenderFixture::SetUp() {
    if (_renderer == nullptr) GTEST_SKIP() << "no headless GLES 3 rendering here: " << _problem;
    ASSERT_TRUE(_renderer->FontProblem().empty()) << _renderer->FontProblem();
}

render::PixelBuffer RenderFixture::Render(platform::World& world, int width, int height) {
    world.Input().screenSize = {static_cast<float>(width), static_cast<float>(height)};
    world.AwakePending();
    // Another context of the process (a picture tool under test) may have been current since.
    _context->MakeCurrent();
    render::OffscreenTarget target;
    std::string error;
    // An EXPECT, because ASSERT macros return without a value and cannot be used in a function
    // that returns a picture.
    EXPECT_TRUE(target.Create(width, height, 4, error)) << error;
    target.Bind();
    _renderer->Render(world, {width, height});
    return target.Read();
}

float Luminance(platform::Vec4 c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

} // namespace rendertest
