/*
 * Draws into one framebuffer and reads back through a second, because glReadPixels cannot read
 * multisampled storage. Create allocates both and leaves the drawing one bound; Read blits the
 * drawing colour into the single-sampled one, copies it to memory and binds the drawing one again.
 * ReadWindow uses neither and reads framebuffer 0.
 */
#include "render/gl/OffscreenTarget.h"

#include <algorithm>

namespace render {

namespace {

// Judges whichever framebuffer is bound to GL_FRAMEBUFFER, so it has to be called right after the
// attachments are made.
bool Complete(std::string& error, const char* which) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    error =
        std::string("the ") + which + " framebuffer is incomplete (status " + std::to_string(status) + ")";
    return false;
}

} // namespace

OffscreenTarget::~OffscreenTarget() {
    Release();
}

void OffscreenTarget::Release() {
    const GLuint framebuffers[] = {_drawFramebuffer, _resolveFramebuffer};
    const GLuint renderbuffers[] = {_drawColor, _drawDepth, _resolveColor};
    // GL skips zero names in these lists, so a half-built target goes through the same two calls.
    if (_drawFramebuffer != 0 || _resolveFramebuffer != 0) glDeleteFramebuffers(2, framebuffers);
    if (_drawColor != 0 || _drawDepth != 0 || _resolveColor != 0) glDeleteRenderbuffers(3, renderbuffers);
    // Zeroing the names makes a second Release harmless, which Create relies on when it is called
    // again.
    _drawFramebuffer = _drawColor = _drawDepth = _resolveFramebuffer = _resolveColor = 0;
}

bool OffscreenTarget::Create(int width, int height, int samples, std::string& error) {
    GLint maxSize = 0, maxSamples = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Checked before Release, so a refused size leaves the previous picture and its dimensions
    // usable.
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        error = "picture size " + std::to_string(width) + " x " + std::to_string(height) +
                " is out of range (1 to " + std::to_string(maxSize) + " per side)";
        return false;
    }
    Release();
    _width = width;
    _height = height;
    // A request above the driver's limit is lowered, not refused: 8 samples with a limit of 4
    // gives 4, and a negative count gives 0, plain single-sampled storage.
    const GLsizei count = std::clamp(samples, 0, static_cast<int>(maxSamples));

    glGenRenderbuffers(1, &_drawColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _drawColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &_drawDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _drawDepth);
    // Colour and depth must have the same sample count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &_drawFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _drawColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _drawDepth);
    if (!Complete(error, "drawing")) return false;

    glGenRenderbuffers(1, &_resolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _resolveColor);
    // Same format and size as the drawing colour, as GLES demands when a blit resolves samples. It
    // has no depth, since only colour is read back.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &_resolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolveColor);
    if (!Complete(error, "read-back")) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
    return true;
}

void OffscreenTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
}

PixelBuffer OffscreenTarget::Read() const {
    PixelBuffer picture(_width, _height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
    // Source and destination rectangles are identical because a multisampled blit may not scale or
    // shift.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL writes the bottom row first. The buffer must hold width * height * 4 bytes.
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, picture.Bytes().data());
    glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
    // Bytes 3, 7, 11 and so on are the alphas; blending leaves values there that would make the
    // saved picture see-through.
    for (size_t i = 3; i < picture.Bytes().size(); i += 4)
        picture.Bytes()[i] = 255;
    return picture;
}

PixelBuffer OffscreenTarget::ReadWindow(int width, int height) {
    PixelBuffer picture(width, height);
    // Nothing is read for an empty picture, and the framebuffer binding stays as it was.
    if (picture.Empty()) return picture;
    // This binding is left in place, so a caller drawing into an OffscreenTarget must Bind it
    // again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.Bytes().data());
    for (size_t i = 3; i < picture.Bytes().size(); i += 4)
        picture.Bytes()[i] = 255;
    return picture;
}

} // namespace render
