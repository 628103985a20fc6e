#pragma once
#include "platform/core/Math.h"
#include "render/gl/GlProgram.h"
#include "render/gl/ParticleDrawer.h"
#include "render/gl/SceneBatcher.h"
#include "render/gl/UiBatcher.h"
#include "render/model/FontAtlas.h"
#include "render/model/MeshLibrary.h"
#include "render/model/RenderSettings.h"
#include "render/model/SceneFrame.h"
#include "render/model/UiFrame.h"

#include <string>
#include <vector>

namespace platform {
class World;
}

namespace render {

// What the last frame cost the GPU side.
struct FrameStats {
    int drawCalls = 0;
    int batches = 0;
    int instances = 0;
    int shadows = 0;
    int uiQuads = 0;
    int particles = 0;
    int particleDrawCalls = 0; // counted in drawCalls too
    size_t triangles = 0;
};

// Draws a world: it reads the scene (mesh renderers, the main camera, the fog, the canvases) and
// never changes the game. Needs a current GLES 3.0 context for Initialize and every frame.
class Renderer {
public:
    explicit Renderer(RenderSettings settings = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Creates the GL resources; false with a message when the driver refuses. A font that cannot
    // be read is not fatal: the picture is drawn without text, and FontProblem says why.
    bool Initialize(std::string& error);
    const std::string& FontProblem() const { return _fontProblem; }

    // Draws a frame into the bound framebuffer, `size` pixels. Screen canvases are laid out for
    // world.Input().screenSize, which the front end keeps equal to the framebuffer.
    void Render(platform::World& world, glm::ivec2 size);
    // The two halves of Render: reading the scene (CPU only), then submitting it.
    void BuildFrame(platform::World& world, glm::ivec2 size);
    void SubmitFrame(glm::ivec2 size);

    const FrameStats& Stats() const { return _stats; }
    const SceneFrame& Scene() const { return _scene; }
    const UiFrame& Ui() const { return _ui; }
    const MeshLibrary& Meshes() const { return _library; }
    const ParticleDrawer& Particles() const { return _particles; }
    RenderSettings& Settings() { return _settings; }

private:
    struct MeshRange {
        GLsizei firstIndex = 0;
        GLsizei indexCount = 0;
    };

    void CreateMeshBuffers();
    void CreateShadowBuffers();
    void CreateUiBuffers();
    void CreateFontTexture();
    void SetSceneUniforms(const GlProgram& program);
    void DrawMeshes(bool transparent);
    void DrawBatch(int mesh, uint32_t first, uint32_t count);
    void DrawShadows();
    void DrawUi(const std::vector<UiVertex>& vertices, const platform::Mat4& matrix, bool inScene);
    void EnsureUiIndices(size_t quads);

    RenderSettings _settings;
    MeshLibrary _library;
    FontAtlas _font;
    SceneBatcher _sceneBatcher;
    UiBatcher _uiBatcher;
    SceneFrame _scene;
    UiFrame _ui;
    ParticleDrawer _particles;
    FrameStats _stats;
    platform::Vec2 _uiSize{1.0f};
    std::string _fontProblem;
    bool _ready = false;

    GlProgram _meshProgram;
    GlProgram _shadowProgram;
    GlProgram _uiProgram;
    std::vector<MeshRange> _ranges;
    GLuint _meshVao = 0, _meshVertices = 0, _meshIndices = 0, _instanceBuffer = 0;
    GLuint _shadowVao = 0, _shadowCorners = 0, _shadowIndices = 0, _shadowInstances = 0;
    GLuint _uiVao = 0, _uiVertices = 0, _uiIndices = 0;
    size_t _uiIndexQuads = 0;
    GLuint _fontTexture = 0;
};

} // namespace render
