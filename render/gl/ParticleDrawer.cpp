/*
 * Turns the live particles into one instance array and draws it in at most two instanced calls.
 * Build runs first each frame: it splits particles by space, sorts the world ones by depth and
 * puts the screen ones after them, with _worldCount marking the border. DrawWorld and DrawScreen
 * then set their uniforms and draw their run of the array through Draw, and whichever comes first
 * uploads the whole array. Initialize must have succeeded before either draw.
 */
#include "render/gl/ParticleDrawer.h"

#include "platform/particles/ParticleSystem.h"
#include "render/gl/ParticleShaders.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace render {

using platform::Vec3;
using platform::Vec4;

namespace {

// GL takes a vertex attribute's offset in the bound buffer as a pointer.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes); // NOLINT(performance-no-int-to-ptr)
}

// Packs a sample into the three vectors the vertex shader reads. The shape's enum value travels as
// a float and is rounded back to an integer in the fragment shader.
ParticleInstance InstanceOf(const platform::ParticleSample& s) {
    ParticleInstance i;
    i.positionSize = Vec4(s.position, s.size);
    i.color = s.color;
    i.look = Vec4(s.angle, static_cast<float>(s.shape),
                  s.blend == platform::ParticleBlend::Additive ? 1.0f : 0.0f, s.stretch);
    return i;
}

} // namespace

ParticleDrawer::ParticleDrawer() {
    // Room for a full default pool, so that frames take nothing from the heap.
    _instances.reserve(platform::ParticleSystem::DEFAULT_PARTICLES);
    _unsorted.reserve(platform::ParticleSystem::DEFAULT_PARTICLES);
    _screen.reserve(platform::ParticleSystem::DEFAULT_PARTICLES);
    _depths.reserve(platform::ParticleSystem::DEFAULT_PARTICLES);
}

ParticleDrawer::~ParticleDrawer() {
    // A zero name means Initialize never reached its GL objects, so there is nothing to delete.
    if (_vao == 0) return;
    glDeleteVertexArrays(1, &_vao);
    const GLuint buffers[] = {_corners, _instanceBuffer};
    glDeleteBuffers(2, buffers);
}

bool ParticleDrawer::Initialize(std::string& error) {
    if (!_program.Build("particle", shaders::PARTICLE_VERTEX, shaders::PARTICLE_FRAGMENT, error))
        return false;
    const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f}; // a strip
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_corners);
    glBindBuffer(GL_ARRAY_BUFFER, _corners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
    glGenBuffers(1, &_instanceBuffer);
    // A divisor of 1 moves these attributes on once per particle, while the corners at location 0
    // advance per vertex. Their pointers are left to Draw, which sets them for each run.
    for (GLuint location = 1; location <= 3; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    return true;
}

void ParticleDrawer::Build(const platform::ParticleSystem& particles, const SceneFrame& scene) {
    _instances.clear();
    _unsorted.clear();
    _screen.clear();
    _depths.clear();
    // New contents make the GPU copy stale; the next Draw uploads again.
    _uploaded = false;
    // Distance along the view: the third row of the view matrix, turned round (GL looks down -z).
    const Vec4 along(-scene.view[0][2], -scene.view[1][2], -scene.view[2][2], -scene.view[3][2]);
    for (uint32_t i = 0; i < particles.LiveCount(); ++i) {
        const platform::ParticleSample s = particles.Sample(i);
        // Screen particles are kept in the order the system gives them, without sorting, and do
        // not need a camera.
        if (s.space == platform::ParticleSpace::Screen) {
            _screen.push_back(InstanceOf(s));
            continue;
        }
        if (!scene.hasCamera) continue;
        // The pair holds the particle's index in _unsorted, so it must be made before the
        // push_back below. Sorting these small pairs avoids moving whole instances about.
        _depths.emplace_back(glm::dot(along, Vec4(s.position, 1.0f)),
                             static_cast<uint32_t>(_unsorted.size()));
        _unsorted.push_back(InstanceOf(s));
    }
    // Far to near, and in spawn order at equal depth, so that the picture does not flicker.
    std::sort(_depths.begin(), _depths.end(), [](const auto& a, const auto& b) {
        // std::sort is not stable, so the index settles ties. Depths 5, 9, 5 at indices 0, 1, 2
        // come out as 1, 0, 2.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (const auto& [depth, index] : _depths)
        _instances.push_back(_unsorted[index]);
    // Taken before the screen particles are appended, as it is both the world count and the start
    // of the screen run.
    _worldCount = static_cast<uint32_t>(_instances.size());
    _instances.insert(_instances.end(), _screen.begin(), _screen.end());
}

void ParticleDrawer::Upload() {
    if (_uploaded) return;
    _uploaded = true;
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(_instances.size() * sizeof(ParticleInstance));
    // Passing null asks for a new store, so the driver need not wait for draws that still read the
    // old one.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _instances.data());
}

void ParticleDrawer::Draw(uint32_t first, uint32_t count) {
    glBindVertexArray(_vao);
    Upload();
    // glVertexAttribPointer records the buffer bound at that moment, and Upload may have returned
    // without binding.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // GLES 3.0 has no base instance: the attributes are pointed at the run.
    const GLsizei stride = sizeof(ParticleInstance);
    // An instance is three vectors of four floats, 48 bytes, so a run starting at particle 10 has
    // its positions at byte 480, colours at 496 and looks at 512.
    const size_t base = static_cast<size_t>(first) * sizeof(ParticleInstance);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(ParticleInstance, positionSize)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(ParticleInstance, color)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(ParticleInstance, look)));
    // The shader has already multiplied colour by alpha, so the source factor is ONE; SRC_ALPHA
    // would apply alpha twice.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

int ParticleDrawer::DrawWorld(const SceneFrame& scene, platform::Vec2 fogRange) {
    // The scene must be the one given to Build, because the sort order belongs to that camera.
    // Depth test and depth mask are taken as the caller set them.
    if (_worldCount == 0 || !scene.hasCamera) return 0;
    glUseProgram(_program.Id());
    // The camera's right and up in the world: the first two rows of the view matrix.
    const Vec3 right(scene.view[0][0], scene.view[1][0], scene.view[2][0]);
    const Vec3 up(scene.view[0][1], scene.view[1][1], scene.view[2][1]);
    glUniformMatrix4fv(_program.Uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(scene.viewProjection));
    glUniform3fv(_program.Uniform("uRight"), 1, glm::value_ptr(right));
    glUniform3fv(_program.Uniform("uUp"), 1, glm::value_ptr(up));
    glUniform3fv(_program.Uniform("uCameraPosition"), 1, glm::value_ptr(scene.cameraPosition));
    glUniform3f(_program.Uniform("uFogColor"), scene.fogColor.r, scene.fogColor.g, scene.fogColor.b);
    glUniform2f(_program.Uniform("uFogRange"), fogRange.x, fogRange.y);
    glUniform1f(_program.Uniform("uFogOn"), 1.0f);
    Draw(0, _worldCount);
    return 1;
}

int ParticleDrawer::DrawScreen(const platform::Mat4& screenMatrix) {
    if (ScreenCount() == 0) return 0;
    glUseProgram(_program.Id());
    glUniformMatrix4fv(_program.Uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(screenMatrix));
    // Unit x and y axes make a particle's size count in screen units. Camera and fog values can
    // stay unset, as uFogOn at 0 skips the code that reads them.
    glUniform3f(_program.Uniform("uRight"), 1.0f, 0.0f, 0.0f);
    glUniform3f(_program.Uniform("uUp"), 0.0f, 1.0f, 0.0f);
    glUniform1f(_program.Uniform("uFogOn"), 0.0f);
    Draw(_worldCount, ScreenCount());
    return 1;
}

} // namespace render
