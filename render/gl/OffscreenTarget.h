#pragma once
#include "render/gl/Gl.h"
#include "render/model/PixelBuffer.h"

#include <string>

namespace render {

// A framebuffer of its own to draw a picture into (multisampled when the driver can) and read
// back. Needs a current GL context.
class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // False with a message for a size out of range or a framebuffer the driver refuses.
    bool Create(int width, int height, int samples, std::string& error);
    void Bind() const;
    // Resolves the samples and reads the picture; alpha is made opaque.
    PixelBuffer Read() const;

    // The picture of the window's framebuffer as drawn so far (before the swap).
    static PixelBuffer ReadWindow(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    void Release();

    int _width = 0, _height = 0;
    GLuint _drawFramebuffer = 0, _drawColor = 0, _drawDepth = 0;
    GLuint _resolveFramebuffer = 0, _resolveColor = 0;
};

} // namespace render
