#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Material.h"
#include "platform/scene/ObjectMemory.h"

#include <string>
#include <vector>

namespace platform {

// Draws one mesh with its object's world matrix. The mesh is named; the renderer builds the
// meshes in code. A mesh with several parts takes one material per part.
//
// The material list lives in the world's object memory like the rest of the component, so making
// and destroying renderers by the dozen takes nothing from the heap.
class MeshRenderer final : public Component {
public:
    using MaterialList = std::vector<Material, ObjectAllocator<Material>>;

    explicit MeshRenderer(ObjectMemory* memory = nullptr) : materials(ObjectAllocator<Material>(memory)) {}

    std::string mesh;
    MaterialList materials;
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
