#pragma once
#include "render/model/MeshData.h"

#include <string_view>
#include <vector>

namespace render {

// Every named mesh, built in code once. Meshes are found by name and then used by index.
class MeshLibrary {
public:
    static constexpr int NOT_FOUND = -1;

    MeshLibrary();

    // Index of a drawable mesh by its name; NOT_FOUND for an unknown name and for the fog.
    int Find(std::string_view name) const;
    int Count() const { return static_cast<int>(_meshes.size()); }
    const MeshData& Mesh(int index) const { return _meshes[static_cast<size_t>(index)]; }
    std::string_view Name(int index) const { return _names[static_cast<size_t>(index)]; }
    // The mesh that stands for the level's fog: read for its colour, never drawn.
    static bool IsFog(std::string_view name);

private:
    void Add(std::string_view name, MeshData mesh);

    std::vector<std::string_view> _names;
    std::vector<MeshData> _meshes;
};

} // namespace render
