#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace render {

// One vertex of a built mesh. colour.a says how the material applies: 1 tints the vertex colour by
// the part's material (neutral meshes are white), 0 keeps the vertex colour (eyes, stripes).
struct Vertex {
    platform::Vec3 position{0.0f};
    platform::Vec3 normal{0.0f, 1.0f, 0.0f};
    platform::Vec4 color{1.0f};
    float part = 0.0f; // material index
};

// The geometry of one named mesh: triangles, the number of material parts and the bounds.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    int partCount = 1;
    platform::Vec3 boundsMin{0.0f};
    platform::Vec3 boundsMax{0.0f};

    size_t TriangleCount() const { return indices.size() / 3; }
    void ComputeBounds();
};

} // namespace render
