/*
 * Derives a mesh's bounds and part count from its vertices.
 */
#include "render/model/MeshData.h"

#include <algorithm>

namespace render {

void MeshData::ComputeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = platform::Vec3(0.0f);
        return;
    }
    boundsMin = boundsMax = vertices.front().position;
    int parts = 1;
    for (const Vertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
        // Part indices start at 0, so a highest index of 2 means 3 parts.
        parts = std::max(parts, static_cast<int>(v.part) + 1);
    }
    partCount = parts;
}

} // namespace render
