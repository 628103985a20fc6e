#pragma once
#include "platform/core/Math.h"
#include "render/gl/GlProgram.h"
#include "render/model/SceneFrame.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class ParticleSystem;
}

namespace render {

// One particle as the GPU reads it (per-instance attributes).
struct ParticleInstance {
    platform::Vec4 positionSize{0.0f}; // centre (world units or screen pixels), full width
    platform::Vec4 color{1.0f};        // straight alpha
    platform::Vec4 look{0.0f};         // angle (radians), shape, 1 when additive, height over width
};

// Draws a world's particles, instanced: every world-space particle in one call (far to near, in the
// scene after its transparent meshes and world labels, depth tested, writing no depth) and every
// screen-space particle in one more (over the screen UI). Alpha and additive particles share the
// call (see ParticleShaders.h). Storage is reused from frame to frame.
class ParticleDrawer {
public:
    ParticleDrawer();
    ~ParticleDrawer();
    ParticleDrawer(const ParticleDrawer&) = delete;
    ParticleDrawer& operator=(const ParticleDrawer&) = delete;

    // Needs a current GLES 3.0 context; false with a message when the driver refuses.
    bool Initialize(std::string& error);

    // Reads the particles for a frame seen through the scene's camera (CPU only). Without a camera
    // only the screen-space ones are drawn.
    void Build(const platform::ParticleSystem& particles, const SceneFrame& scene);
    // Each draws its part and returns the draw calls made (0 or 1). They leave the blend function the
    // renderer uses for everything else: (SRC_ALPHA, ONE_MINUS_SRC_ALPHA; ONE, ONE_MINUS_SRC_ALPHA).
    int DrawWorld(const SceneFrame& scene, platform::Vec2 fogRange);
    int DrawScreen(const platform::Mat4& screenMatrix);

    // This frame's instances: the world-space ones first, far to near, then the screen-space ones.
    const std::vector<ParticleInstance>& Instances() const { return _instances; }
    uint32_t WorldCount() const { return _worldCount; }
    uint32_t ScreenCount() const { return static_cast<uint32_t>(_instances.size()) - _worldCount; }

private:
    void Upload();
    void Draw(uint32_t first, uint32_t count);

    GlProgram _program;
    GLuint _vao = 0, _corners = 0, _instanceBuffer = 0;
    bool _uploaded = false;

    std::vector<ParticleInstance> _instances;
    std::vector<ParticleInstance> _unsorted; // world-space ones in spawn order
    std::vector<ParticleInstance> _screen;
    std::vector<std::pair<float, uint32_t>> _depths; // distance along the view, instance
    uint32_t _worldCount = 0;
};

} // namespace render
