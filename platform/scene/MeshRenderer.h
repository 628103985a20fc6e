#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Material.h"

#include <string>
#include <vector>

namespace platform {

// Draws one mesh with its object's world matrix. The mesh is named; the renderer builds the
// meshes in code. A mesh with several parts takes one material per part.
class MeshRenderer final : public Component {
public:
    std::string mesh;
    std::vector<Material> materials;
    bool castsShadow = false;

    const Material* GetMaterial(size_t index = 0) const {
        return index < materials.size() ? &materials[index] : nullptr;
    }
    void SetMaterial(const Material& material, size_t index = 0) {
        if (materials.size() <= index) materials.resize(index + 1);
        materials[index] = material;
    }
};

} // namespace platform
