/*
 * Draws a world in two stages. BuildFrame turns it into instance, shadow, particle and UI arrays,
 * and SubmitFrame uploads and draws those arrays in a fixed order: opaque meshes, shadows,
 * transparent meshes, world particles, world labels, then the screen UI and screen particles.
 * Initialize compiles the programs and creates the GL objects first; until it succeeds,
 * SubmitFrame draws nothing. The vertex arrays keep their attribute layouts between frames, and
 * _stats is filled afresh by each submit.
 */
#include "render/gl/Renderer.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/World.h"
#include "render/gl/Shaders.h"

#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace render {

using platform::Mat4;
using platform::Vec2;

namespace {

// GL takes a vertex attribute's offset in the bound buffer as a pointer.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes); // NOLINT(performance-no-int-to-ptr)
}

// Both sides must be finite and above zero, since they end up as divisors in the screen
// projection.
bool Usable(Vec2 size) {
    return std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0.0f && size.y > 0.0f;
}

} // namespace

// Members are built in the order the class declares them, whatever is written here, so _library
// and _font have to be declared ahead of the batchers that take them.
Renderer::Renderer(RenderSettings settings)
    : _settings(std::move(settings)), _sceneBatcher(_library), _uiBatcher(_font) {}

// The GL context must still be current here, so it has to outlive the renderer.
Renderer::~Renderer() {
    if (!_ready) return;
    const GLuint arrays[] = {_meshVao, _shadowVao, _uiVao};
    glDeleteVertexArrays(3, arrays);
    const GLuint buffers[] = {_meshVertices,  _meshIndices,     _instanceBuffer, _shadowCorners,
                              _shadowIndices, _shadowInstances, _uiVertices,     _uiIndices};
    glDeleteBuffers(8, buffers);
    glDeleteTextures(1, &_fontTexture);
}

bool Renderer::Initialize(std::string& error) {
    if (!_meshProgram.Build("mesh", shaders::MESH_VERTEX, shaders::MESH_FRAGMENT, error)) return false;
    if (!_shadowProgram.Build("shadow", shaders::SHADOW_VERTEX, shaders::SHADOW_FRAGMENT, error))
        return false;
    if (!_uiProgram.Build("ui", shaders::UI_VERTEX, shaders::UI_FRAGMENT, error)) return false;
    if (!_particles.Initialize(error)) return false;

    const std::string path =
        _settings.fontPath.empty() ? RenderSettings::DefaultFontPath() : _settings.fontPath;
    std::string fontError;
    // A missing font does not fail Initialize; the reason is kept in _fontProblem. The fallback is
    // tried only when the settings name no font, so a wrong configured path shows up instead of
    // being hidden. If the fallback fails too, the first message stays.
    if (!_font.Load(path, fontError)) {
        _fontProblem = fontError;
        if (_settings.fontPath.empty() && _font.Load(RenderSettings::FallbackFontPath(), fontError)) {
            _fontProblem.clear();
        }
    }
    CreateMeshBuffers();
    CreateShadowBuffers();
    CreateUiBuffers();
    CreateFontTexture();
    // One check covers all four Create calls, because GL holds an error until it is asked for.
    const GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        error = "the GL driver refused the renderer's buffers (error " + std::to_string(status) + ")";
        return false;
    }
    _ready = true;
    return true;
}

// Packs all library meshes into one vertex and one index buffer, so batches can change mesh
// without changing buffers. _ranges[i] tells where mesh i lies.
void Renderer::CreateMeshBuffers() {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    _ranges.clear();
    for (int i = 0; i < _library.Count(); ++i) {
        const MeshData& mesh = _library.Mesh(i);
        // Each mesh's indices count from its own first vertex and are shifted by those already
        // stored. After a mesh of 24 vertices and 36 indices, the next one's index 0 is stored as
        // 24 and its range starts at index 36.
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        _ranges.push_back({static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(mesh.indices.size())});
        vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
        for (uint32_t index : mesh.indices)
            indices.push_back(base + index);
    }
    glGenVertexArrays(1, &_meshVao);
    glBindVertexArray(_meshVao);
    glGenBuffers(1, &_meshVertices);
    glBindBuffer(GL_ARRAY_BUFFER, _meshVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, part)));
    glGenBuffers(1, &_meshIndices);
    // The element buffer binding is part of the vertex array, so it must be made while _meshVao is
    // bound; drawing later needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _meshIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &_instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Locations 4 to 7 take the model matrix columns, 8 onwards the part colours and 12 the
    // shading. They advance per instance, and DrawBatch points them at their data.
    for (GLuint location = 4; location <= 12; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
}

void Renderer::CreateShadowBuffers() {
    const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f};
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    glGenVertexArrays(1, &_shadowVao);
    glBindVertexArray(_shadowVao);
    glGenBuffers(1, &_shadowCorners);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
    glGenBuffers(1, &_shadowIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _shadowIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    glGenBuffers(1, &_shadowInstances);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowInstances);
    const GLsizei stride = sizeof(ShadowInstance);
    glEnableVertexAttribArray(1);
    // Unlike the mesh instances, shadows are drawn as one run from the start of the buffer, so
    // these pointers are set once. They name the buffer, not its store, and stay valid when
    // DrawShadows gives it new storage.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(ShadowInstance, centerAndRadiusX)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(ShadowInstance, radiusZAndAlpha)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

void Renderer::CreateUiBuffers() {
    glGenVertexArrays(1, &_uiVao);
    glBindVertexArray(_uiVao);
    glGenBuffers(1, &_uiVertices);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVertices);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, fill)));
    glGenBuffers(1, &_uiIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiIndices);
    glBindVertexArray(0);
    // Called after the vertex array is unbound, because EnsureUiIndices binds it itself and leaves
    // none bound.
    EnsureUiIndices(1024);
}

// Fills the shared quad index buffer and only ever grows it. The pattern depends on nothing but
// the quad's number, so old contents need no update between frames.
void Renderer::EnsureUiIndices(size_t quads) {
    if (quads <= _uiIndexQuads) return;
    // Doubling keeps rebuilds rare: a request for 3000 quads goes from 1024 through 2048 to 4096.
    size_t capacity = std::max<size_t>(_uiIndexQuads, 1024);
    while (capacity < quads)
        capacity *= 2;
    std::vector<uint32_t> indices;
    indices.reserve(capacity * 6);
    for (uint32_t q = 0; q < capacity; ++q) {
        // Quad 1 starts at vertex 4 and gets 4, 5, 6 and 4, 6, 7, so the UI vertices must come in
        // fours, going round the quad.
        const uint32_t v = q * 4;
        indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    // Bound first so that the index buffer attaches to the UI's vertex array and not to one left
    // bound by a caller.
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    _uiIndexQuads = capacity;
}

void Renderer::CreateFontTexture() {
    glGenTextures(1, &_fontTexture);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    // The atlas has one byte per pixel, so its rows need not be a multiple of 4 bytes, which GL's
    // default alignment expects.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Without a font a 4 x 4 texture of zeros stands in, so the UI program still samples a valid
    // texture and boxes can be drawn.
    const std::vector<uint8_t> blank(size_t{4} * 4, 0);
    const bool loaded = _font.IsLoaded();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, loaded ? _font.Width() : 4, loaded ? _font.Height() : 4, 0, GL_RED,
                 GL_UNSIGNED_BYTE, loaded ? _font.Pixels().data() : blank.data());
    // There are no mipmaps, and GL's default minifying filter needs them; left at that, the
    // texture would be incomplete and read as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Renderer::Render(platform::World& world, glm::ivec2 size) {
    BuildFrame(world, size);
    SubmitFrame(size);
}

void Renderer::BuildFrame(platform::World& world, glm::ivec2 size) {
    // A height of zero, as a minimised window may have, gives aspect 1 instead of a division by
    // zero.
    const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
    _sceneBatcher.Build(world, aspect, _settings.defaultFog, _scene);
    _uiBatcher.Build(world, _ui);
    // Comes after the scene is built, because it reads the camera from _scene to sort by depth.
    _particles.Build(world.Particles(), _scene);
    // The UI is laid out in the input's screen units, which may differ from pixels: with a screen
    // of 800 x 600 and a framebuffer of 1600 x 1200, x = 400 still lands in the middle. An
    // unusable size falls back to the framebuffer's.
    const Vec2 screen = world.Input().screenSize;
    _uiSize = Usable(screen) ? screen : Vec2(size);
}

void Renderer::SubmitFrame(glm::ivec2 size) {
    // Reset before the early return, so a skipped frame reports zeros and not the previous frame's
    // numbers.
    _stats = FrameStats{};
    if (!_ready || size.x <= 0 || size.y <= 0) return;
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_CULL_FACE);
    // glClear obeys the depth mask, so writing must be on or the old depths would survive.
    glDepthMask(GL_TRUE);
    glClearColor(_scene.fogColor.r, _scene.fogColor.g, _scene.fogColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    if (_scene.hasCamera) {
        // Lighting turns back faces' normals round by gl_FrontFacing, which follows the winding.
        glFrontFace(_scene.mirrored ? GL_CW : GL_CCW);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Opaque meshes are drawn unblended and write depth, which is what hides the later passes
        // behind them.
        glDisable(GL_BLEND);
        DrawMeshes(false);
        glEnable(GL_BLEND);
        // From here to the labels, things are tested against the opaque depth but write none, so
        // overlapping see-through surfaces do not cut each other out.
        glDepthMask(GL_FALSE);
        DrawShadows();
        DrawMeshes(true);
        // Labels standing in the scene go over the particles, so that a puff or a sparkle at a
        // gate or a board never hides its text.
        _stats.particleDrawCalls += _particles.DrawWorld(_scene, {_settings.fogStart, _settings.fogEnd});
        DrawUi(_ui.world, _scene.viewProjection, true);
        glDepthMask(GL_TRUE);
    }
    // Undoes the mirrored winding, so nothing drawn later depends on the scene's camera.
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Puts the origin at the bottom left with y upwards.
    const Mat4 screen = glm::ortho(0.0f, _uiSize.x, 0.0f, _uiSize.y, -1.0f, 1.0f);
    DrawUi(_ui.screen, screen, false);
    _stats.particleDrawCalls += _particles.DrawScreen(screen);
    // ParticleDrawer does not touch _stats, so its calls are added here; the other draws count
    // themselves.
    _stats.drawCalls += _stats.particleDrawCalls;
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    _stats.batches = static_cast<int>(_scene.batches.size());
    _stats.instances = static_cast<int>(_scene.instances.size());
    _stats.shadows = static_cast<int>(_scene.shadows.size());
    _stats.uiQuads = static_cast<int>(_ui.QuadCount());
    _stats.particles = static_cast<int>(_particles.Instances().size());
}

// glUniform calls act on the program in use, so the caller must have made this one current. A name
// the program lacks gives location -1, which GL ignores, so programs may use just some of these
// values.
void Renderer::SetSceneUniforms(const GlProgram& program) {
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(_scene.viewProjection));
    glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(_scene.cameraPosition));
    glUniform3f(program.Uniform("uFogColor"), _scene.fogColor.r, _scene.fogColor.g, _scene.fogColor.b);
    glUniform2f(program.Uniform("uFogRange"), _settings.fogStart, _settings.fogEnd);
}

void Renderer::DrawMeshes(bool transparent) {
    if (_scene.instances.empty()) return;
    glUseProgram(_meshProgram.Id());
    SetSceneUniforms(_meshProgram);
    // Normalised on each call, so the setting may have any length above zero.
    const platform::Vec3 light = glm::normalize(_settings.lightDirection);
    glUniform3fv(_meshProgram.Uniform("uLightDirection"), 1, glm::value_ptr(light));
    glUniform3fv(_meshProgram.Uniform("uLightColor"), 1, glm::value_ptr(_settings.lightColor));
    glUniform3fv(_meshProgram.Uniform("uSkyColor"), 1, glm::value_ptr(_settings.skyColor));
    glUniform3fv(_meshProgram.Uniform("uGroundColor"), 1, glm::value_ptr(_settings.groundColor));
    glBindVertexArray(_meshVao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // The opaque pass must run first in a frame, even with no opaque batch, because the
    // transparent pass draws from the data uploaded here.
    if (!transparent) {
        // One upload for both passes; orphaning the old store keeps the driver from waiting.
        const GLsizeiptr bytes = static_cast<GLsizeiptr>(_scene.instances.size() * sizeof(MeshInstance));
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _scene.instances.data());
    }
    for (const MeshBatch& batch : _scene.batches) {
        // Batches keep their order in _scene.batches within each pass, which matters for the
        // blended ones.
        if (batch.transparent != transparent) continue;
        if (_settings.instancing) {
            DrawBatch(batch.mesh, batch.first, batch.count);
            continue;
        }
        // With instancing off, the same instances are drawn one by one in the same order, so a
        // batch of 5 costs 5 draw calls instead of 1.
        for (uint32_t i = 0; i < batch.count; ++i)
            DrawBatch(batch.mesh, batch.first + i, 1);
    }
}

// Expects _meshVao and _instanceBuffer to be bound already, as the pointers below take the bound
// buffer.
void Renderer::DrawBatch(int mesh, uint32_t first, uint32_t count) {
    // GLES 3.0 has no base instance: the instance attributes are pointed at the batch's run.
    const GLsizei stride = sizeof(MeshInstance);
    const size_t base = static_cast<size_t>(first) * sizeof(MeshInstance);
    // A matrix attribute takes one location per column, each four floats on from the last.
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(MeshInstance, model) + column * sizeof(platform::Vec4)));
    }
    // MAX_PARTS must not exceed 4, or the last colour would land on location 12, which the shading
    // uses.
    for (GLuint part = 0; part < MeshBuilder::MAX_PARTS; ++part) {
        glVertexAttribPointer(8 + part, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(MeshInstance, colors) + part * sizeof(platform::Vec4)));
    }
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(MeshInstance, shading)));
    const MeshRange& range = _ranges[static_cast<size_t>(mesh)];
    glDrawElementsInstanced(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT,
                            Offset(static_cast<size_t>(range.firstIndex) * sizeof(uint32_t)),
                            static_cast<GLsizei>(count));
    ++_stats.drawCalls;
    // A mesh of 36 indices drawn 10 times adds 120 triangles.
    _stats.triangles += static_cast<size_t>(range.indexCount / 3) * count;
}

void Renderer::DrawShadows() {
    // Returning early also avoids asking GL for an instanced draw with nothing in it.
    if (_scene.shadows.empty()) return;
    glUseProgram(_shadowProgram.Id());
    SetSceneUniforms(_shadowProgram);
    glBindVertexArray(_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowInstances);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(_scene.shadows.size() * sizeof(ShadowInstance));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _scene.shadows.data());
    // The type must match the 16-bit indices made in CreateShadowBuffers; the mesh and UI indices
    // are 32-bit.
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, Offset(0),
                            static_cast<GLsizei>(_scene.shadows.size()));
    ++_stats.drawCalls;
}

// Serves both the labels in the scene and the flat screen UI, one call each. Both use the same
// vertex buffer, so the second upload replaces the first after its draw has been issued.
void Renderer::DrawUi(const std::vector<UiVertex>& vertices, const Mat4& matrix, bool inScene) {
    if (vertices.empty()) return;
    const size_t quads = vertices.size() / 4;
    // Must come before _uiVao is bound below, because growing the buffer ends with no vertex array
    // bound.
    EnsureUiIndices(quads);
    glUseProgram(_uiProgram.Id());
    // Only labels in the scene take fog, so only they need the camera and fog values; uFogOn tells
    // the shader which case it has.
    if (inScene) SetSceneUniforms(_uiProgram);
    glUniformMatrix4fv(_uiProgram.Uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform1f(_uiProgram.Uniform("uFogOn"), inScene ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glUniform1i(_uiProgram.Uniform("uFont"), 0);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVertices);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex));
    // A new store each time spares the driver from waiting for the earlier UI draw of the same
    // frame.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    // Six indices for every four vertices: 40 vertices make 10 quads and 60 indices. The index
    // buffer may hold more than are drawn.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, Offset(0));
    ++_stats.drawCalls;
}

} // namespace render
