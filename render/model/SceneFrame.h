#pragma once
#include "platform/core/Math.h"
#include "render/model/MeshBuilder.h"

#include <cstdint>
#include <vector>

namespace render {

// Shading of one part of an instance.
enum class Shading : int { Lit = 0, Unlit = 1, Emissive = 2 };

// One drawn object as the GPU reads it (per-instance attributes).
struct MeshInstance {
    platform::Mat4 model{1.0f};
    platform::Vec4 colors[MeshBuilder::MAX_PARTS];
    platform::Vec4 shading{0.0f}; // a Shading per part
};

// A run of instances of one mesh, drawn with one instanced call.
struct MeshBatch {
    int mesh = 0;
    uint32_t first = 0;
    uint32_t count = 0;
    bool transparent = false;
};

// A soft dark ellipse on the ground under a shadow caster.
struct ShadowInstance {
    platform::Vec4 centerAndRadiusX{0.0f}; // ground point, half width along x
    platform::Vec4 radiusZAndAlpha{0.0f};  // half depth along z, darkness, unused, unused
};

// What the scene looks like this frame, ready to submit.
struct SceneFrame {
    bool hasCamera = false;
    platform::Mat4 view{1.0f};
    platform::Mat4 projection{1.0f};
    platform::Mat4 viewProjection{1.0f};
    platform::Vec3 cameraPosition{0.0f};
    bool mirrored = false; // the view turns the winding of triangles round
    platform::Vec4 fogColor{1.0f};
    bool fogFromScene = false;

    std::vector<MeshInstance> instances; // in batch order
    std::vector<MeshBatch> batches;      // opaque ones first, then transparent ones far to near
    std::vector<ShadowInstance> shadows;

    void Clear();
};

} // namespace render
