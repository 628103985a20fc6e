#pragma once
#include "platform/core/Math.h"
#include "render/model/SceneFrame.h"

#include <string>
#include <vector>

namespace platform {
class Camera;
class GameObject;
class MeshRenderer;
class World;
} // namespace platform

namespace render {

class MeshLibrary;

// Reads the scene into a SceneFrame: every enabled MeshRenderer on an active object becomes an
// instance of its mesh (with the motion of the nearest animator at or above it), grouped into one
// batch per mesh; transparent ones are sorted far to near. A MeshRenderer of the fog mesh gives the
// fog colour and is not drawn. Storage is reused from frame to frame.
class SceneBatcher {
public:
    explicit SceneBatcher(const MeshLibrary& library);

    // `defaultFog` is used when the scene has no fog.
    void Build(platform::World& world, float aspect, platform::Vec4 defaultFog, SceneFrame& out);

    // World to GL view space for a camera, x right on screen (see the .cpp).
    static platform::Mat4 ViewMatrix(const platform::Camera& camera);

private:
    struct Pending {
        int mesh;
        float depth;
        uint32_t instance;
        bool transparent;
    };

    void Gather(platform::GameObject& object, platform::World& world, SceneFrame& out);
    platform::Mat4 ModelMatrix(const platform::GameObject& object, double time) const;
    void AddShadow(const platform::Mat4& model, int mesh, SceneFrame& out) const;
    void Sort(SceneFrame& out);
    void WarnUnknown(platform::World& world, const platform::GameObject& object, const std::string& mesh);

    const MeshLibrary& _library;
    std::vector<MeshInstance> _scratch;
    std::vector<Pending> _pending;
    std::vector<Pending> _transparent;
    std::vector<uint32_t> _perMesh;
    std::vector<std::string> _warned;
};

} // namespace render
