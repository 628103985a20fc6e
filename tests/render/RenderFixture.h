#pragma once
#include "platform/scene/World.h"
#include "render/gl/HeadlessContext.h"
#include "render/gl/Renderer.h"
#include "render/model/PixelBuffer.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace rendertest {

// One headless GLES context and renderer for a whole suite: contexts and font atlases are slow to
// make. Tests skip when the machine offers no GLES 3 context.
class RenderFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // Lays the world's screen out for the size and renders one frame of it.
    static render::PixelBuffer Render(platform::World& world, int width, int height);
    static render::Renderer& Renderer() { return *_renderer; }

private:
    static std::unique_ptr<render::HeadlessContext> _context;
    static std::unique_ptr<render::Renderer> _renderer;
    static std::string _problem;
};

// Relative luminance, 0..1.
float Luminance(platform::Vec4 color);

} // namespace rendertest
